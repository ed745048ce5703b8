// The window's command-line options, as viewer-sdl takes them:
//
//   --scale N      the window at N times the text screen's 720x400 (1 to 8)
//   --fullscreen   full screen from the start (Alt+Enter switches back)
//   --help         the usage text
//
// Both forms "--scale N" and "--scale=N" are taken. Anything else is an error.
#pragma once

#include <string>

#include "machine/frontends/sdl/window.h"

namespace machine::sdl {

inline constexpr int max_scale = 8;

struct Options {
  WindowOptions window;
  bool help = false;
  std::string error;  // what is wrong with the command line; empty when nothing is
};

Options parse_options(int argc, char** argv);

// The usage text for the program `name`, ending in a newline.
std::string usage(const char* name);

}  // namespace machine::sdl
