// A program's run on the terminal host, as each executable's main calls it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/start/program_folder.h"
#include "hosts/terminal/protocol/terminal_setup.h"
#include "hosts/terminal/text/reference_glyphs.h"

namespace hosts::terminal {

// Takes over the terminal, runs `program` on a fresh machine put in place as the current PC, and
// gives the terminal back however the program ends; then writes the program's console output.
// Returns the exit status: the program's; 130 after Ctrl-C ended it at a DOS key read; 1 when
// standard input or output is not a terminal (with a one-line message on standard error naming
// `name`), or the terminal went away. `glyphs` names the glyphs of the program's own font;
// `graphics` how the screen is drawn (none: as BROLIK_GRAPHICS says, else auto).
// `typed_keys` are typed for the person at the program's first key waits (realtime_host.h).
int run_in_terminal(const char* name, int (*program)(int, char**), int argc, char** argv, ProgramGlyphs glyphs = {},
                    std::optional<GraphicsRequest> graphics = std::nullopt,
                    const std::vector<std::string>& typed_keys = {});

// The main() of a program that runs in a folder of its files in this terminal: the terminal's own
// options (terminal_options.h; --probe prints its line and ends), the start into `folder`
// (folder_start.h, with `what` for --help and `more_options`, lines of the caller's own options,
// after the terminal's, and `more_synopsis`, those options as the usage line shows them, before the
// terminal's; the keys an --article asks for typed), then run_in_terminal.
int terminal_folder_main(int argc, char** argv, const char* fallback_name, std::string_view what,
                         int (*program)(int, char**), ProgramGlyphs glyphs, const start::ProgramFolder& folder,
                         std::string_view more_options = {}, std::string_view more_synopsis = {});

// The environment variables the terminal host reads, as lines for a program's --help.
std::string environment_help();

}  // namespace hosts::terminal
