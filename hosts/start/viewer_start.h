// The start every executable that shows the issue shares (the viewers, the kit demo):
// `NAME [FOLDER]`, --help and --version, then into the issue folder with its problems told on
// standard error (before any screen opens). A viewer also takes `--article S.P` (article_link.h):
// the host then types the keys that open that article.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hosts::start {

struct ViewerStart {
  std::string name;                     // the program's name for its messages
  std::optional<int> exit_status;       // set when the program is to end here (help, version, usage)
  std::vector<std::string> typed_keys;  // for the host to type at the program's key waits (--article)
};

// `what` is the one line --help opens with, saying how this build shows the magazine. A program
// with articles gives how many each section holds (`section_sizes`): it takes --article, and a
// link to no article is a usage error.
ViewerStart start_viewer(int argc, char** argv, std::string_view fallback_name, std::string_view what,
                         std::span<const std::uint8_t> section_sizes = {});

}  // namespace hosts::start
