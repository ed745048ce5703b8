// The speaker's changes, stamped with the machine's clock, played by the sound device's clock.
//
// The machine tells of each change when the program makes it; the device asks for samples a
// buffer at a time, a little later, and not always at an even pace. So each change is placed at
// the sample that keeps its distance in time from an anchor: the first change is played
// `anchor_lead_ms` after the start of the buffer being filled when it is seen (slack for the
// device's uneven pace), and the following ones at their machine-time spacing after it, so a
// tune's 50 ms notes last 50 ms to the sample (and then change at the wave's next edge).
//
// The two clocks drift apart slowly, and a program that falls behind lets the machine's clock
// fall behind the host's. So the anchor is set again when a change would land in the past, more
// than `max_lead_ms` ahead, or comes more than a second after the previous one (sounds that far
// apart need no common beat).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>

#include "hosts/realtime/square_wave.h"

namespace hosts::realtime {

class ToneTimeline {
 public:
  static constexpr std::uint64_t anchor_lead_ms = 25;
  static constexpr std::uint64_t max_lead_ms = 100;
  static constexpr std::uint64_t new_anchor_after_us = 1000000;
  // Changes kept at most: a device that stopped asking for samples must not make the list grow.
  static constexpr std::size_t max_changes = 4096;

  ToneTimeline(int sample_rate, std::int16_t amplitude) : wave_(sample_rate, amplitude) {}

  // The speaker changed at machine time t_us (never earlier than the previous change): 0 is silence.
  void add(std::uint64_t t_us, std::uint32_t hz);
  // The next samples of the device.
  void render(std::span<std::int16_t> out);

  const SquareWave& wave() const { return wave_; }
  std::uint64_t samples_rendered() const { return sample_; }

 private:
  struct Change {
    std::uint64_t t_us;
    std::uint32_t hz;
  };
  // The sample at which a change plays, `now` being the first sample not yet rendered.
  std::uint64_t place(const Change& c, std::uint64_t now);

  SquareWave wave_;
  std::deque<Change> changes_;
  std::uint64_t sample_ = 0;  // samples rendered so far
  bool anchored_ = false;
  std::uint64_t anchor_us_ = 0;
  std::uint64_t anchor_sample_ = 0;
  std::uint64_t last_us_ = 0;  // the previous change played, or the one anchored
};

}  // namespace hosts::realtime
