/*
 * Splits the command line in two: the window's options go into WindowOptions, and the other
 * arguments are passed on in their order. take_window_options makes one pass, lets a later valid
 * --scale override an earlier one, and keeps only the first error while it reads on. It prints
 * nothing itself; window_option_error turns an error text into the message and the exit status.
 */
#include "hosts/sdl/options.h"

#include <charconv>
#include <cstdio>

namespace hosts::sdl {

namespace {

bool parse_scale(std::string_view text, int& scale) {
  int n = 0;
  // from_chars stops at the first character that does not belong to the number, so the end check
  // refuses "2x"; scale is written only on success.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc{} || end != text.data() + text.size() || n < 1 || n > max_scale) return false;
  scale = n;
  return true;
}

}  // namespace

WindowCommandLine take_window_options(int argc, char** argv) {
  WindowCommandLine c;
  if (argc > 0) c.args.push_back(argv[0]);
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") {
      // The rest is for the viewer's own command line, "--" with it, as they are.
      for (; i < argc; ++i) c.args.push_back(argv[i]);
      break;
    }
    if (arg == "--fullscreen") {
      c.window.fullscreen = true;
    } else if (arg == "--scale" || arg.starts_with("--scale=")) {
      std::string_view value;
      if (arg != "--scale") {
        value = arg.substr(8);
      } else if (i + 1 < argc) {
        // The next argument is the value whatever it looks like: "--scale --fullscreen" is an
        // error about '--fullscreen' and does not set full screen.
        value = argv[++i];
      } else {
        if (c.error.empty()) c.error = "--scale needs a number or fit";
        continue;
      }
      if (value == "fit") {
        c.window.fit = true;
        c.window.scale = 0;
      } else if (parse_scale(value, c.window.scale)) {
        c.window.fit = false;
      } else if (c.error.empty()) {
        c.error = "--scale takes a whole number from 1 to " + std::to_string(max_scale) + ", or fit, not '" +
                  std::string(value) + "'";
      }
    } else {
      c.args.push_back(argv[i]);
    }
  }
  // WindowCommandLine::argc() leaves this null out of its count.
  c.args.push_back(nullptr);
  return c;
}

std::string window_options_help() {
  return "  --scale N     the window at N times 720x400, N from 1 to " + std::to_string(max_scale) +
         " (default: 2 where\n"
         "                the display takes it, else 1)\n"
         "  --scale fit   the picture as large as the window holds, at any size (sharp:\n"
         "                whole pixels, one mixed where an edge falls inside one)\n"
         "  --fullscreen  start full screen (Alt+Enter switches)";
}

int window_option_error(std::string_view name, std::string_view error) {
  std::fprintf(stderr, "%.*s: %.*s\nTry '%.*s --help' for more.\n", static_cast<int>(name.size()), name.data(),
               static_cast<int>(error.size()), error.data(), static_cast<int>(name.size()), name.data());
  return 2;
}

}  // namespace hosts::sdl
