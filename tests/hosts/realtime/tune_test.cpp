// A tune from the speaker through the tone timeline on the machine's clock, sample by sample.
#include <gtest/gtest.h>

#include <vector>

#include "hosts/realtime/square_wave.h"
#include "hosts/realtime/tone_timeline.h"
#include "tests/hosts/realtime/tune.h"
#include "tests/support/headless_session.h"

namespace {

using test::Notes;
using test::rate;

// The tune on the headless machine's clock, its changes handed to a timeline as a sound device
// would meet them: a 512-sample buffer each 512 samples of the machine's time, every change made
// before a buffer's time added before it is filled. Each 50 ms note lasts 2205 samples, give or
// take the half period a change waits for the wave's next edge.
TEST(ToneTimeline, ATunesNotesLastTheirLengthsOnTheMachinesClock) {
  test::HeadlessSession s;
  EXPECT_EQ(test::play_a_tune(0, nullptr), 0);
  const std::vector<hosts::headless::ToneEvent>& tones = s.host.tones();
  ASSERT_FALSE(tones.empty());

  hosts::realtime::ToneTimeline timeline(rate, hosts::realtime::speaker_amplitude);
  std::vector<std::int16_t> samples;
  std::size_t next = 0;
  for (std::uint64_t buffer = 0; samples.size() < rate / 2; ++buffer) {
    const std::uint64_t t_us = buffer * 512 * 1000000 / rate;
    for (; next < tones.size() && tones[next].t_us <= t_us; ++next) timeline.add(tones[next].t_us, tones[next].hz);
    std::vector<std::int16_t> part(512);
    timeline.render(part);
    samples.insert(samples.end(), part.begin(), part.end());
  }
  const Notes n = test::notes_heard(samples);
  ASSERT_EQ(n.halves.size(), 4u) << "notes heard: " << n.halves.size();
  ASSERT_EQ(n.starts.size(), 5u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(static_cast<double>(n.halves[i]), static_cast<double>(test::expected_halves[i]), 1.0) << "note " << i;
    EXPECT_NEAR(static_cast<double>(n.starts[i + 1] - n.starts[i]), 2205.0, 71.0) << "note " << i;
  }
}

}  // namespace
