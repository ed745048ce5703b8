// The `viewer` a person runs: the magazine in the terminal it is started from.
#include "viewer/viewer.h"
#include "apps/terminal_glyphs.h"
#include "hosts/terminal/run.h"
#include "viewer/start/issue_folder.h"

int main(int argc, char** argv) {
  return hosts::terminal::terminal_folder_main(argc, argv, "viewer", "The magazine in this terminal.", run_viewer,
                                               magazine_glyphs(), magazine_folder());
}
