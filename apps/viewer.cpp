// The `viewer` a person runs: the magazine on the Linux console or in the terminal it is started
// from.
#include "viewer/viewer.h"
#include "apps/console_or_terminal.h"
#include "apps/terminal_glyphs.h"
#include "viewer/start/issue_folder.h"

int main(int argc, char** argv) {
  return console_or_terminal_main(argc, argv, "viewer", "The magazine on this console or in this terminal.", run_viewer,
                                  magazine_glyphs(), magazine_folder());
}
