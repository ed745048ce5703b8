// The script runner: a program on the headless machine, driven by a script of keys, printing a
// snapshot wherever the script asks for one, wherever the program rests waiting for a key, and
// when it ends. viewer-script is the viewer on it; any other program of the kit can be too.
#pragma once

#include <optional>
#include <string>

namespace tools {

using Program = int (*)(int, char**);

// The whole command: `NAME [--time SECONDS] [--max-ms N] [--text] SCRIPT`, one JSON object a
// snapshot and line (or with --text the 25 lines under a header line). Exit status: 0, 1 for a bad
// command line or script, 2 when the run passed --max-ms of virtual time.
int run_script_command(const char* name, Program program, int argc, char** argv);

// A script's source: the file at `path`, or standard input for "-"; none when it cannot be read.
std::optional<std::string> read_script_source(const std::string& path);

}  // namespace tools
