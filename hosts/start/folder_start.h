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
// folder's own paragraph follows it.
FolderStart start_in_folder(int argc, char** argv, std::string_view fallback_name, std::string_view what,
                            const ProgramFolder& folder);

}  // namespace hosts::start
