// A terminal that no longer reads: a client frozen (SIGSTOP) or a link that died without closing.
//
// The kernel cannot tell: a pty whose reader stopped still takes writes until its buffer fills,
// and over SSH the connection's buffers hold far more, while the steady output keeps the server's
// own keep-alive check from ever firing. The status requests that pace the output
// (output_pacer.h) can tell: a terminal that has answered them before and then owes an answer
// for longer than the hang limit is taken to be gone, and the host ends the program as a
// hang-up ends it. A terminal that never answered is never judged this way, nor one that owes
// nothing (the program waiting for a key with everything answered).
#pragma once

#include <cstdint>
#include <deque>
#include <optional>

namespace hosts::terminal {

inline constexpr std::uint64_t default_hang_limit_us = 30'000'000;

// The hang limit: BROLIK_HANG_SECONDS (whole seconds, 1 to 86400; 0 for none), else 30 s.
std::optional<std::uint64_t> environment_hang_limit_us();

class HangWatch {
 public:
  // limit_us: how long an owed answer may stay owed; none never judges.
  explicit HangWatch(std::optional<std::uint64_t> limit_us) : limit_us_(limit_us) {}

  // A status request was handed to the terminal at now_us.
  void requested(std::uint64_t now_us) { owed_since_.push_back(now_us); }
  // `count` answers came at now_us.
  void answered(int count, std::uint64_t now_us);
  // The requests so far are no longer waited for: after a stop and continue their answers went
  // to whoever had the terminal meanwhile.
  void forget() { owed_since_.clear(); }

  // When hung() will hold unless an answer comes first; none while nothing can.
  std::optional<std::uint64_t> deadline() const;
  bool hung(std::uint64_t now_us) const {
    const auto d = deadline();
    return d && now_us >= *d;
  }
  std::optional<std::uint64_t> limit_us() const { return limit_us_; }

 private:
  std::optional<std::uint64_t> limit_us_;
  std::deque<std::uint64_t> owed_since_;  // when each request still unanswered was handed over
  bool ever_answered_ = false;
  std::uint64_t last_answer_us_ = 0;
};

}  // namespace hosts::terminal
