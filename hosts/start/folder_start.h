// The start of a program that runs in a folder of its files (program_folder.h), as the terminal,
// the window and their executables begin it: `NAME [FOLDER]`, --help and --version, then into the
// folder with its problems told on standard error (before any screen opens). A program whose
// folder names its sections' sizes and the keys to an article also takes `--article S.P`
// (article_link.h): the host then types the keys the folder gives for that article.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/start/program_folder.h"

namespace hosts::start {

struct FolderStart {
  std::string name;                     // the program's name for its messages
  std::optional<int> exit_status;       // set when the program is to end here (help, version, usage)
  std::vector<std::string> typed_keys;  // for the host to type at the program's key waits (--article)
};

// `what` is the one line --help opens with, saying how this build shows the program; the
// folder's own paragraph follows it. `options` is the host's own options as the usage line shows
// them ("[--scale N] [--fullscreen]"), taken from the command line before; the usage line is
// `NAME OPTIONS [--article S.P] [FOLDER]` (--article where the folder's program has articles),
// the same in --help and after a wrong option. A link to no article of `folder.section_sizes` is
// a usage error.
FolderStart start_in_folder(int argc, char** argv, std::string_view fallback_name, std::string_view what,
                            const ProgramFolder& folder, std::string_view options = {});

}  // namespace hosts::start
