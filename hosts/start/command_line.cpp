/*
 * Answers --help, --version and a wrong command line from one Command, and returns an exit status
 * rather than ending the process: none to carry on, 0 after help or version, 2 after an error.
 */
#include "hosts/start/command_line.h"

#include <cstdio>
#include <cstring>

#ifndef BROLIK_VERSION
#define BROLIK_VERSION "0"
#endif

namespace hosts::start {

namespace {

// Each synopsis line with "usage: " in front of the first and spaces under it for the others.
std::string usage_lines(const Command& command) {
  std::string out;
  std::string_view rest = command.synopsis;
  bool first = true;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    out += first ? "usage: " : "       ";
    out += rest.substr(0, end);
    out += '\n';
    first = false;
    // "a\nb" gives two lines; a newline at the synopsis's end leaves nothing over, so no empty
    // line follows.
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  }
  return out;
}

}  // namespace

std::string program_name(const char* argv0, std::string_view fallback) {
  if (!argv0 || !*argv0) return std::string(fallback);
  const char* slash = std::strrchr(argv0, '/');
  const char* name = slash ? slash + 1 : argv0;
  // "/usr/bin/x" gives "x"; a path ending in a slash leaves an empty name and takes the fallback.
  return *name ? name : std::string(fallback);
}

std::optional<int> help_or_version(const Command& command, int argc, char** argv, int count) {
  // A negative count, or one past the end, means all arguments. With argc 4 and count 1, last is 2
  // and only argv[1] is looked at.
  const int last = count < 0 || 1 + count > argc ? argc : 1 + count;
  for (int i = 1; i < last; ++i) {
    // What follows "--" is an operand, even when it reads --help.
    if (std::strcmp(argv[i], "--") == 0) break;
    if (std::strcmp(argv[i], "--help") == 0) {
      std::string out = usage_lines(command);
      if (!command.details.empty()) out += "\n" + command.details;
      std::fwrite(out.data(), 1, out.size(), stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("%s (Brolik 7) %s\n", command.name.c_str(), version());
      return 0;
    }
  }
  return std::nullopt;
}

int usage_error(const Command& command, std::string_view message) {
  std::string out;
  if (!message.empty()) out = command.name + ": " + std::string(message) + "\n";
  out += usage_lines(command);
  out += "Try '" + command.name + " --help' for more.\n";
  std::fwrite(out.data(), 1, out.size(), stderr);
  return 2;
}

const char* version() { return BROLIK_VERSION; }

}  // namespace hosts::start
