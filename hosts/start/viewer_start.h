// The start every executable that shows the issue shares (the viewers, the kit demo):
// `NAME [FOLDER]`, --help and --version, then into the issue folder with its problems told on
// standard error (before any screen opens).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hosts::start {

struct ViewerStart {
  std::string name;                // the program's name for its messages
  std::optional<int> exit_status;  // set when the program is to end here (help, version, usage)
};

// `what` is the one line --help opens with, saying how this build shows the magazine.
ViewerStart start_viewer(int argc, char** argv, std::string_view fallback_name, std::string_view what);

}  // namespace hosts::start
