/*
 * Splits the terminal's own options from the rest of the command line in one pass, then settles
 * the drawing mode from the option, the environment or the automatic default, in that order.
 */
#include "hosts/terminal/terminal_options.h"

#include <cstring>
#include <string_view>

namespace hosts::terminal {

const char* const terminal_options_help =
    "  --graphics=MODE  how the screen is drawn: auto (the VGA's own picture where the terminal\n"
    "                   shows pictures, by the kitty graphics protocol or sixel, else text\n"
    "                   cells), kitty, sixel or text; BROLIK_GRAPHICS=MODE does the same\n"
    "  --probe          asks the terminal, prints what --graphics=auto would choose and why\n";

TerminalOptions take_terminal_options(int& argc, char** argv) {
  TerminalOptions options;
  int kept = 1;
  bool rest = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    // The "--" itself is kept, so the parser that runs next still sees it.
    if (a == "--") rest = true;
    if (!rest && a.starts_with("--graphics=")) {
      // A wrong mode is taken out of argv too; a later valid one sets graphics but leaves the
      // error standing.
      options.graphics = parse_graphics_request(a.substr(std::strlen("--graphics=")));
      if (!options.graphics) options.error = "--graphics takes auto, kitty, sixel or text";
      continue;
    }
    if (!rest && a == "--probe") {
      options.probe = true;
      continue;
    }
    argv[kept++] = argv[i];
  }
  // With {prog, --probe, x}, x moves to slot 1, slot 2 becomes null and argc is 2.
  if (kept < argc) argv[kept] = nullptr;
  argc = kept;
  return options;
}

GraphicsRequest graphics_request(const TerminalOptions& options) {
  if (options.graphics) return *options.graphics;
  return environment_graphics_request().value_or(GraphicsRequest::automatic);
}

}  // namespace hosts::terminal
