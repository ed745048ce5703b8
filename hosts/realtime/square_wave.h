// The speaker's sound as samples: a square wave between +amplitude and -amplitude, or silence.
//
// Each sample is the mean of the wave over that sample's time (a box filter), so the edges of a
// wave whose half period is not a whole number of samples fall between samples, and the pitch is
// exact on average. A new frequency (or silence) takes effect at the wave's next edge, so no
// half period is ever cut short: changing notes does not click. From silence a tone starts at
// once, on its high half.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace hosts::realtime {

// A square wave at full scale is harsh: a tenth of it is a modest, speaker-like level.
inline constexpr std::int16_t speaker_amplitude = 3277;

class SquareWave {
 public:
  SquareWave(int sample_rate, std::int16_t amplitude) : rate_(sample_rate), amplitude_(amplitude) {}

  // 0 is silence; a tone at or above half the sample rate, which samples cannot carry, is too.
  void set_frequency(std::uint32_t hz);
  void render(std::span<std::int16_t> out);

  // What sounds now (a change waiting for the next edge is not counted yet).
  std::uint32_t frequency() const { return playing_hz_; }
  // Samples in half a period of `hz`.
  double half_period(std::uint32_t hz) const { return rate_ / (2.0 * hz); }
  int sample_rate() const { return rate_; }
  std::int16_t amplitude() const { return amplitude_; }

 private:
  void start(std::uint32_t hz);
  void edge();

  int rate_;
  std::int16_t amplitude_;
  std::uint32_t playing_hz_ = 0;
  std::uint32_t pending_hz_ = 0;
  bool change_pending_ = false;
  int level_ = 0;       // +1, -1, or 0 for silence
  double half_ = 0;     // samples in a half period of what plays
  double to_edge_ = 0;  // samples until the next edge
};

}  // namespace hosts::realtime
