// The window's own command-line options, which the executables on the SDL host take out of
// their command line before the rest goes on to the program's common start (hosts/start/):
//
//   --scale N      the window at N times the text screen's 720x400 (1 to 8)
//   --scale fit    the picture as large as the window holds, at any scale
//   --fullscreen   full screen from the start (Alt+Enter switches back)
//
// Both "--scale N" and "--scale=N" are taken.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "hosts/sdl/window.h"

namespace hosts::sdl {

inline constexpr int max_scale = 8;

struct WindowCommandLine {
  WindowOptions window;
  std::string error;        // what is wrong with the window's options; empty when nothing is
  std::vector<char*> args;  // the command line without them: argv[0] first, a null last

  int argc() const { return static_cast<int>(args.size()) - 1; }
  char** argv() { return args.data(); }
};

WindowCommandLine take_window_options(int argc, char** argv);

// The options as the usage line shows them.
inline constexpr const char* window_options_synopsis = "[--scale N] [--fullscreen]";

// The lines --help shows for them (the last without its newline).
std::string window_options_help();

// "NAME: error" and where to look on standard error; returns 2, the status of a wrong option.
int window_option_error(std::string_view name, std::string_view error);

}  // namespace hosts::sdl
