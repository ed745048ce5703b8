// A program's run on the terminal frontend, as each executable's main calls it.
#pragma once

#include <string>

#include "hosts/terminal/reference_glyphs.h"

namespace machine::terminal {

// Takes over the terminal, runs `program` on a fresh machine put in place as the current PC, and
// gives the terminal back however the program ends; then writes the program's console output.
// Returns the exit status: the program's; 130 after Ctrl-C ended it at a DOS key read; 1 when
// standard input or output is not a terminal (with a one-line message on standard error naming
// `name`), or the terminal went away. `glyphs` names the glyphs of the program's own font.
int run_in_terminal(const char* name, int (*program)(int, char**), int argc, char** argv, ProgramGlyphs glyphs = {});

// The environment variables the terminal frontend reads, as lines for a program's --help.
std::string environment_help();

}  // namespace machine::terminal
