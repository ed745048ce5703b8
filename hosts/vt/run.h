// A program's run on the Linux virtual console host, as each executable's main calls it, and what
// --probe says of the console.
#pragma once

#include <string>
#include <vector>

#include "hosts/start/run_program.h"
#include "hosts/vt/vt_host.h"

namespace hosts::vt {

// Takes over the console on standard input, runs `program` on a fresh machine put in place as the
// current PC, and gives the console back however the program ends; then writes the program's
// console output. Returns the exit status: the program's; 130 after Ctrl-C ended it at a DOS key
// read; 1 when the console cannot be taken (with a one-line message on standard error naming
// `name`) or went away. `typed_keys` are typed for the person at the program's first key waits
// (realtime_host.h).
int run_on_console(const char* name, start::Program program, int argc, char** argv, const VtOptions& options = {},
                   const std::vector<std::string>& typed_keys = {});

// Whether the console on `fd` can be taken (its screen read and written); why not when it cannot.
struct ConsoleCheck {
  bool ok = false;
  std::string why_not;
};
ConsoleCheck check_console(int fd);

// One line: the console, its size, how text is shown, and where mode 0x13's pictures go and why.
std::string probe_line(int fd, const VtOptions& options = {});

}  // namespace hosts::vt
