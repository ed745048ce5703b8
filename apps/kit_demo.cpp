// The `kit-demo` a person runs: the kit's demonstrations in the terminal it is started from.
#include "kit_demo/kit_demo.h"
#include "apps/terminal_glyphs.h"
#include "hosts/start/viewer_start.h"
#include "hosts/terminal/run.h"

int main(int argc, char** argv) {
  const host::ViewerStart start =
      host::start_viewer(argc, argv, "kit-demo",
                         std::string("The screen kit's demonstrations, over the issue, in this terminal.") + "\n\n" +
                             machine::terminal::environment_help());
  if (start.exit_status) return *start.exit_status;
  return machine::terminal::run_in_terminal(start.name.c_str(), run_kit_demo, argc, argv, magazine_glyphs());
}
