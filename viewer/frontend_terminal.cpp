// The `viewer` a person runs: the magazine in the terminal it is started from.
#include "machine/frontends/terminal/run.h"
#include "viewer/frontend_terminal_glyphs.h"
#include "viewer/viewer.h"

int main(int argc, char** argv) {
  return machine::terminal::run_in_terminal("viewer", run_viewer, argc, argv, magazine_glyphs());
}
