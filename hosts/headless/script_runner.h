// The script runner: a program on the headless machine, driven by a script of keys, printing a
// snapshot wherever the script asks for one, wherever the program rests waiting for a key, and
// when it ends. viewer-script is the viewer on it; any other program of the kit can be too.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "hosts/start/program_folder.h"

namespace hosts::headless {

using Program = int (*)(int, char**);

// The whole command: `NAME [--time SECONDS] [--max-ms N] [--text] SCRIPT`, one JSON object a
// snapshot and line (or with --text the 25 lines under a header line). A run ends with status 0
// when the program exits, when it waits for a key with the script used up (a last "rest"
// snapshot), or when it checks for a key with the script used up (a last "end" snapshot). Exit
// status otherwise: 1 for a script that cannot be read or parsed, 2 for a wrong command line or a
// run past --max-ms of virtual time. --help and --version as usual.
//
// With a `folder`, the program reads its files there (the issue's): the command also takes
// `--issue FOLDER`, and without it finds the folder as the program's other starts do.
int run_script_command(const char* name, Program program, int argc, char** argv,
                       const start::ProgramFolder* folder = nullptr);

// A command line's number: decimal digits only, at most `max`. The message names the option when
// it is out of range; none for what is no number at all.
std::optional<std::uint64_t> parse_option_number(const char* option, const char* text, std::uint64_t max,
                                                 std::string& message);

}  // namespace hosts::headless
