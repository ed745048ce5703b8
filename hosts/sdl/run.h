// A program's run in a window on the SDL host, as each executable's main calls it.
#pragma once

#include <string>

#include "hosts/sdl/window.h"
#include "hosts/start/run_program.h"

namespace hosts::sdl {

class SdlHost;

using Program = start::Program;

// Opens a window titled `title` as `options` ask (options.h), runs `program` on a fresh machine
// put in place as the current PC, and closes the window however the program ends. Returns the
// exit status: the program's; 130 after a break (Ctrl+C or Ctrl+Break at a DOS key call); 0 when
// the window was closed; 1 when no window could be opened or the program failed (with a one-line
// message on standard error naming `name`). On SIGINT, SIGTERM, SIGHUP or SIGQUIT it closes the
// window as at any end and the process ends by that signal, as the terminal viewer does. Without
// a sound device it says so in one line on standard error, at the speaker's first tone, and runs
// silent.
int run_in_window(const char* name, const std::string& title, Program program, int argc, char** argv,
                  const WindowOptions& options = {});

// The same on a host the caller opened (the tests, which drive it).
int run_on(SdlHost& host, const char* name, Program program, int argc, char** argv);

}  // namespace hosts::sdl
