/*
 * Turns the command line into an Options value and words the usage text. Parsing runs from left to
 * right and returns at the first bad argument with error set. Whatever was parsed before it stays
 * in the result, so a caller has to look at error before using the rest.
 */
#include "machine/frontends/sdl/options.h"

#include <charconv>
#include <string_view>

namespace machine::sdl {

namespace {

bool parse_scale(std::string_view text, int& scale) {
  int n = 0;
  // The whole text must be consumed, so "2x" fails, as do an empty value, "+2" and a number too
  // large for int. The caller's scale is written only on success.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc{} || end != text.data() + text.size() || n < 1 || n > max_scale) return false;
  scale = n;
  return true;
}

}  // namespace

Options parse_options(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--fullscreen") {
      o.window.fullscreen = true;
    } else if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--scale" || arg.starts_with("--scale=")) {
      std::string_view value;
      if (arg == "--scale") {
        if (i + 1 == argc) {
          o.error = "--scale needs a number";
          return o;
        }
        value = argv[++i];
      } else {
        // 8 is the length of "--scale=", so "--scale=3" leaves "3".
        value = arg.substr(8);
      }
      if (!parse_scale(value, o.window.scale)) {
        o.error = "--scale takes a whole number from 1 to " + std::to_string(max_scale) + ", not '" + std::string(value) + "'";
        return o;
      }
    } else {
      o.error = "unknown option '" + std::string(arg) + "'";
      return o;
    }
  }
  return o;
}

std::string usage(const char* name) {
  return std::string("usage: ") + name + " [--scale N] [--fullscreen]\n"
         "  --scale N     the window at N times 720x400, N from 1 to " + std::to_string(max_scale) +
         " (default: 2 where the display takes it, else 1)\n"
         "  --fullscreen  start full screen (Alt+Enter switches)\n";
}

}  // namespace machine::sdl
