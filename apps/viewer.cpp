// The `viewer` a person runs: the magazine in the terminal it is started from.
#include "viewer/viewer.h"
#include "apps/terminal_glyphs.h"
#include "hosts/start/viewer_start.h"
#include "hosts/terminal/run.h"

int main(int argc, char** argv) {
  const host::ViewerStart start = host::start_viewer(
      argc, argv, "viewer",
      std::string("The magazine in this terminal.") + "\n\n" + machine::terminal::environment_help());
  if (start.exit_status) return *start.exit_status;
  return machine::terminal::run_in_terminal(start.name.c_str(), run_viewer, argc, argv, magazine_glyphs());
}
