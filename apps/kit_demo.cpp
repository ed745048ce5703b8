// The `kit-demo` a person runs: the kit's demonstrations in the terminal it is started from.
#include "kit_demo/kit_demo.h"
#include "apps/terminal_glyphs.h"
#include "hosts/terminal/run.h"
#include "viewer/start/issue_folder.h"

int main(int argc, char** argv) {
  return hosts::terminal::terminal_folder_main(argc, argv, "kit-demo",
                                               "The screen kit's demonstrations, over the issue, in this terminal.",
                                               run_kit_demo, magazine_glyphs(), issue_folder());
}
