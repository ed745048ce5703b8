#include "hosts/sdl/signal_watch.h"

#include <pthread.h>
#include <unistd.h>

#include <cstdlib>

namespace hosts::sdl {

namespace {

// The watching thread is woken for its end by this one, sent to it alone.
constexpr int wake_signal = SIGUSR2;

}  // namespace

SignalWatch::SignalWatch() {
  sigemptyset(&watched_);
  for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&watched_, s);
  sigset_t blocked = watched_;
  sigaddset(&blocked, wake_signal);
  ::pthread_sigmask(SIG_BLOCK, &blocked, &old_mask_);
}

SignalWatch::~SignalWatch() {
  stop();
  ::pthread_sigmask(SIG_SETMASK, &old_mask_, nullptr);
}

void SignalWatch::start(std::function<void(int)> on_signal) {
  if (thread_.joinable()) return;
  thread_ = std::thread([this, on_signal = std::move(on_signal)] {
    sigset_t waited = watched_;
    sigaddset(&waited, wake_signal);
    for (;;) {
      int sig = 0;
      if (::sigwait(&waited, &sig) != 0) continue;
      if (stopping_) return;
      if (sig == wake_signal) continue;
      int none = 0;
      caught_.compare_exchange_strong(none, sig);
      on_signal(sig);
    }
  });
}

void SignalWatch::stop() {
  if (!thread_.joinable()) return;
  stopping_ = true;
  ::pthread_kill(thread_.native_handle(), wake_signal);
  thread_.join();
}

void end_by_signal(int signal) {
  struct sigaction sa {};
  sa.sa_handler = SIG_DFL;
  sigemptyset(&sa.sa_mask);
  ::sigaction(signal, &sa, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(signal);
  std::_Exit(128 + signal);  // not reached: the default action of each watched signal ends the process
}

}  // namespace hosts::sdl
