// The main() of a program that runs in `folder` (its files, found and checked as it describes
// them) where it is started: on a Linux virtual console
// the console host (hosts/vt/: the font, the colours and the cells on the console itself,
// mode 0x13 in its framebuffer), elsewhere the terminal host (hosts/terminal/).
//
//   --vt       the console host, or an error when standard input is no console it can take
//   --no-vt    the terminal host, on a console too
//   --graphics=MODE is the terminal host's, and chooses it
//
// Without either, the console host where standard input is a console whose screen (/dev/vcsaN)
// can be read and written, else the terminal host. --probe prints the console host's line there
// (which says why not where it cannot be taken), else the terminal's.
#pragma once

#include <string_view>

#include "hosts/start/program_folder.h"
#include "hosts/terminal/text/reference_glyphs.h"

int console_or_terminal_main(int argc, char** argv, const char* fallback_name, std::string_view what,
                             int (*program)(int, char**), hosts::terminal::ProgramGlyphs glyphs,
                             const hosts::start::ProgramFolder& folder);

// The options' lines for --help.
extern const char* const console_options_help;
