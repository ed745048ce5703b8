// The terminal viewer's own options: how it draws (--graphics=auto|kitty|sixel|text, or
// BROLIK_GRAPHICS), and --probe, which asks the terminal and prints what it would choose and why.
#pragma once

#include <optional>
#include <string>

#include "hosts/terminal/protocol/terminal_setup.h"

namespace hosts::terminal {

struct TerminalOptions {
  std::optional<GraphicsRequest> graphics;  // none: as BROLIK_GRAPHICS says, else auto
  bool probe = false;
  std::string error;  // a wrong option, for the usage message
};

// Takes --graphics=MODE and --probe out of argv (the arguments after them move up and argc
// shrinks), before the common command line sees it. Stops at "--".
TerminalOptions take_terminal_options(int& argc, char** argv);

// The options as the usage line shows them, and their lines for --help.
inline constexpr const char* terminal_options_synopsis = "[--graphics=MODE] [--probe]";
extern const char* const terminal_options_help;

// The request: the option's, else BROLIK_GRAPHICS's, else auto.
GraphicsRequest graphics_request(const TerminalOptions& options);

}  // namespace hosts::terminal
