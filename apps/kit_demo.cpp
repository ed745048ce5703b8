// The `kit-demo` a person runs: the kit's demonstrations on the Linux console or in the terminal it
// is started from.
#include "kit_demo/kit_demo.h"
#include "apps/console_or_terminal.h"
#include "apps/terminal_glyphs.h"
#include "viewer/start/issue_folder.h"

int main(int argc, char** argv) {
  return console_or_terminal_main(
      argc, argv, "kit-demo", "The screen kit's demonstrations, over the issue, on this console or in this terminal.",
      run_kit_demo, magazine_glyphs(), issue_folder());
}
