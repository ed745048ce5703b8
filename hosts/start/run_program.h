// A program's run on a machine, and how it ended as the host's exit status, the same for every
// executable.
#pragma once

#include <exception>
#include <functional>

namespace machine {

class Machine;

// Runs `program` with `m` in place as the current PC and returns the exit status its end makes:
// what it returned; 130 when DOS's break handling ended it (Ctrl-C or Ctrl-Break at a DOS key
// call: the host's shells report that as 128 + SIGINT; "name: przerwano klawiszami Ctrl-C" goes to
// standard error); a stopped run's status (RunStopped); 1
// when it failed, with "name: what failed" on standard error. `ended` runs once the program has
// ended, before that message (a terminal gives itself back there, so the message stays visible).
int run_program(Machine& m, const char* name, const std::function<int()>& program,
                const std::function<void()>& ended = {});

// Writes "name: what failed" to standard error; returns the exit status for it, 1.
int report_failure(const char* name, const std::exception& e);

}  // namespace machine
