// The start of a program that runs in a folder of its files (program_folder.h), as the terminal,
// the window and their executables begin it: `NAME [FOLDER]`, --help and --version, then into the
// folder with its problems told on standard error (before any screen opens).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "hosts/start/program_folder.h"

namespace hosts::start {

struct FolderStart {
  std::string name;                // the program's name for its messages
  std::optional<int> exit_status;  // set when the program is to end here (help, version, usage)
};

// `what` is the one line --help opens with, saying how this build shows the program; the
// folder's own paragraph follows it. `options` is the host's own options as the usage line shows
// them ("[--scale N] [--fullscreen]"), taken from the command line before; the usage line is
// `NAME OPTIONS [FOLDER]`, the same in --help and after a wrong option.
FolderStart start_in_folder(int argc, char** argv, std::string_view fallback_name, std::string_view what,
                            const ProgramFolder& folder, std::string_view options = {});

}  // namespace hosts::start
