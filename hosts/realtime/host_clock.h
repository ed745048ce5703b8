// The host's monotonic clock as the machine's clock follows it in a real-time host.
//
// The one lag rule: a program that falls behind the host by more than `lag_forgiven_after_us`
// (the host busy, the process stopped) is not made to catch up in a rush: the lag is forgiven,
// and from then on the clock reads that much less. Time the host itself spent presenting is
// not forgiven but owed: the program makes it up (its waits end at once, and the host skips
// pictures meanwhile), so a slow display never slows the program's animation.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>

namespace hosts::realtime {

// A time that never comes: no wake-up is due.
inline constexpr std::uint64_t never = std::numeric_limits<std::uint64_t>::max();

class HostClock {
 public:
  static constexpr std::uint64_t lag_forgiven_after_us = 50000;
  // Presenting time owed at most: a display stalled for longer is forgiven like the host.
  static constexpr std::uint64_t max_owed_us = 1000000;

  // Microseconds from some fixed start; the default is the host's steady clock.
  using Source = std::function<std::uint64_t()>;

  HostClock() : HostClock(steady_source()) {}
  explicit HostClock(Source source) : source_(std::move(source)), start_(source_()) {}

  // Microseconds since the clock was made, less the lag forgiven.
  std::uint64_t now_us() const { return raw_us() - forgiven_us_; }
  // The same without the lag forgiven (what a host's own timestamps are on).
  std::uint64_t raw_us() const { return source_() - start_; }
  // A time on raw_us() as now_us() reads it.
  std::uint64_t from_raw(std::uint64_t raw) const { return raw > forgiven_us_ ? raw - forgiven_us_ : 0; }

  // The machine's clock has reached t_us: forgives the lag beyond what presenting owes, if it is
  // too long; what is owed shrinks to the lag that is left.
  void settle(std::uint64_t t_us) {
    const std::uint64_t now = now_us();
    std::uint64_t lag = now > t_us ? now - t_us : 0;
    const std::uint64_t owed = std::min(owed_us_, lag);
    if (lag - owed > lag_forgiven_after_us) {
      forgiven_us_ += lag - owed;
      lag = owed;
    }
    owed_us_ = std::min(owed, lag);
  }
  // The host spent `us` presenting: the program is to make that up.
  void presented_for(std::uint64_t us) { owed_us_ = std::min(owed_us_ + us, max_owed_us); }
  // The program is on time again (a wait had time to sleep, or its clock was moved to now).
  void caught_up() { owed_us_ = 0; }
  // Whether the program is still making up presenting time.
  bool owes() const { return owed_us_ > 0; }

 private:
  static Source steady_source() {
    return [] {
      return static_cast<std::uint64_t>(
          std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
              .count());
    };
  }

  Source source_;
  std::uint64_t start_;
  std::uint64_t forgiven_us_ = 0;
  std::uint64_t owed_us_ = 0;
};

}  // namespace hosts::realtime
