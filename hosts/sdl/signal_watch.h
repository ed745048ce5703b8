// The signals that end a run (SIGINT, SIGTERM, SIGHUP, SIGQUIT) taken as events of the window's
// loop, so that a signal closes the window and the sound as a close does, and the process then
// ends by that signal as the terminal viewer does after giving its terminal back.
//
// SDL's own handlers turn SIGINT and SIGTERM into a close (status 0, as if the window was closed)
// and leave SIGHUP and SIGQUIT to kill the process at once. Instead, while a SignalWatch lives the
// four are blocked in every thread the process starts (it must exist before SDL starts its own)
// and one thread of its own takes them with sigwait(), to pass each on as an ordinary call, from
// that thread: no work is done inside a signal handler.
#pragma once

#include <atomic>
#include <functional>
#include <thread>

#include <signal.h>

namespace hosts::sdl {

class SignalWatch {
 public:
  SignalWatch();   // blocks the signals; nothing is taken before start()
  ~SignalWatch();  // stops the thread and puts the signal mask back
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;

  // Takes the signals from now on, calling `on_signal` with each (from the watching thread).
  void start(std::function<void(int)> on_signal);
  // Stops taking them (a signal arriving later waits, blocked, until the watch goes).
  void stop();
  // The first signal taken; 0 when none was.
  int caught() const { return caught_; }

 private:
  sigset_t watched_{};
  sigset_t old_mask_{};
  std::atomic<int> caught_{0};
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

// Ends the process by `signal` with its default action, as if it had never been caught.
[[noreturn]] void end_by_signal(int signal);

}  // namespace hosts::sdl
