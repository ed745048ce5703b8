// The `viewer` a person runs: the magazine in the terminal it is started from.
#include "viewer/viewer.h"
#include "apps/terminal_glyphs.h"
#include "data/contents.h"
#include "hosts/terminal/run.h"

int main(int argc, char** argv) {
  return hosts::terminal::terminal_viewer_main(argc, argv, "viewer", "The magazine in this terminal.", run_viewer,
                                               magazine_glyphs(), section_sizes);
}
