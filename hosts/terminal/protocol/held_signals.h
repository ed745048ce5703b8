// The signals that end or stop the process (SIGINT, SIGTERM, SIGQUIT, SIGHUP, SIGTSTP) held back
// for an object's length, for whatever changes the terminal's modes before the terminal session's
// own handlers exist (the start-up questions): a signal then, sent or made by the line discipline
// from a Ctrl-C (typed, or inside a broken answer), would leave the terminal without echo and line
// editing. Held, it takes its course once the object goes, after the modes are put back.
#pragma once

#include <signal.h>

namespace hosts::terminal {

class HeldSignals {
 public:
  HeldSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : {SIGINT, SIGTERM, SIGQUIT, SIGHUP, SIGTSTP}) sigaddset(&set, s);
    ::sigprocmask(SIG_BLOCK, &set, &old_);
  }
  ~HeldSignals() { ::sigprocmask(SIG_SETMASK, &old_, nullptr); }
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;

 private:
  sigset_t old_;
};

}  // namespace hosts::terminal
