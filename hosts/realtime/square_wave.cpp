#include "hosts/realtime/square_wave.h"

#include <algorithm>
#include <cmath>

namespace hosts::realtime {

void SquareWave::set_frequency(std::uint32_t hz) {
  if (hz != 0 && 2.0 * hz >= rate_) hz = 0;
  if (level_ == 0) {
    change_pending_ = false;
    start(hz);
    return;
  }
  pending_hz_ = hz;
  change_pending_ = hz != playing_hz_;
}

void SquareWave::start(std::uint32_t hz) {
  playing_hz_ = hz;
  if (hz == 0) {
    level_ = 0;
    return;
  }
  level_ = 1;
  half_ = half_period(hz);
  to_edge_ = half_;
}

void SquareWave::edge() {
  if (change_pending_) {
    change_pending_ = false;
    if (pending_hz_ == 0) {
      playing_hz_ = 0;
      level_ = 0;
      return;
    }
    playing_hz_ = pending_hz_;
    half_ = half_period(pending_hz_);
  }
  level_ = -level_;
  to_edge_ += half_;
}

void SquareWave::render(std::span<std::int16_t> out) {
  for (std::int16_t& sample : out) {
    double left = 1.0, sum = 0.0;
    while (left > 0 && level_ != 0) {
      // An edge is taken when the wave goes on past it, so a change made exactly at an edge
      // (between two buffers) still takes effect there.
      if (to_edge_ <= 1e-9) {
        edge();
        continue;
      }
      const double step = std::min(left, to_edge_);
      sum += level_ * step;
      left -= step;
      to_edge_ -= step;
    }
    sample = static_cast<std::int16_t>(std::lround(sum * amplitude_));
  }
}

}  // namespace hosts::realtime
