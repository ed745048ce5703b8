// The `viewer` a person runs: the magazine in the terminal it is started from.
#include "host/viewer_start.h"
#include "machine/frontends/terminal/run.h"
#include "viewer/frontend_terminal_glyphs.h"
#include "viewer/viewer.h"

int main(int argc, char** argv) {
  const host::ViewerStart start = host::start_viewer(argc, argv, "viewer", "The magazine in this terminal.");
  if (start.exit_status) return *start.exit_status;
  return machine::terminal::run_in_terminal(start.name.c_str(), run_viewer, argc, argv, magazine_glyphs());
}
