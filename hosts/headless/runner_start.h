// What the runners do before their machine starts: read the script file (saying on standard
// error why it cannot be had), and take the output file's path while the command's own folder is
// still the current one, before the program moves into its folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "hosts/headless/script.h"
#include "hosts/start/program_folder.h"

namespace hosts::headless {

// A script's source: the regular file at `path`, or standard input for "-"; none when it cannot be
// read, with `why` (when given) saying what is wrong ("missing", "a folder, not a file" ...).
std::optional<std::string> read_script_source(const std::string& path, std::string* why = nullptr);

// The script at `path` (as read_script_source reads it), parsed; none after one line on standard
// error, "NAME: cannot read PATH: why" or "NAME: PATH: line N: ...", when it cannot be read or
// parsed.
std::optional<Script> read_script_file(const std::string& command_name, const std::string& path);

// `out_path` made absolute, then the move into the program's folder when there is one (`given`,
// else found as the program's other starts find it); none when either fails (the folder's start
// saying why).
std::optional<std::filesystem::path> output_then_folder(const std::string& out_path, const start::ProgramFolder* folder,
                                                        const std::string& command_name, const char* given);

}  // namespace hosts::headless
