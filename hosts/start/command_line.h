// What every program of the project does with --help, --version and a wrong command line.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hosts::start {

struct Command {
  std::string name;      // as the program was started (the last part of argv[0])
  std::string synopsis;  // the usage lines after "usage: ", one or more, each starting with the name
  std::string details;   // what the program does and its options, printed by --help
};

// The last part of argv[0], or `fallback` when there is none.
std::string program_name(const char* argv0, std::string_view fallback);

// --help or --version among the first `count` arguments (argv[1] on): prints the help or the
// version on standard output and returns 0; none otherwise.
std::optional<int> help_or_version(const Command& command, int argc, char** argv, int count = -1);

// "NAME: message" (when there is one) and the usage lines on standard error; returns 2.
int usage_error(const Command& command, std::string_view message = {});

// The project's version, as --version prints it.
const char* version();

}  // namespace hosts::start
