// The host's monotonic clock as the machine's clock follows it in a real-time frontend.
//
// A program that falls behind the host by more than `lag_forgiven_after_us` (a slow present, the
// host busy, the process stopped) is not made to catch up in a rush: the lag is forgiven, and
// from then on the clock reads that much less.
#pragma once

#include <chrono>
#include <cstdint>

namespace machine::sdl {

class HostClock {
 public:
  static constexpr std::uint64_t lag_forgiven_after_us = 50000;

  HostClock() : start_(std::chrono::steady_clock::now()) {}

  // Microseconds since the clock was made, less the lag forgiven.
  std::uint64_t now_us() const { return raw_us() - forgiven_us_; }
  // A wait that was to end at until_us has ended: forgives the lag if it is too long.
  void settle(std::uint64_t until_us) {
    const std::uint64_t now = now_us();
    if (now > until_us + lag_forgiven_after_us) forgiven_us_ += now - until_us;
  }

 private:
  std::uint64_t raw_us() const {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start_).count());
  }

  std::chrono::steady_clock::time_point start_;
  std::uint64_t forgiven_us_ = 0;
};

}  // namespace machine::sdl
