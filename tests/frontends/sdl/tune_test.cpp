// A tune from the speaker to the sound device: on the machine's clock through the tone timeline,
// sample by sample; and in real time through SDL's disk audio driver, at its pitches and in order.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "machine/frontends/sdl/audio_output.h"
#include "machine/frontends/sdl/run.h"
#include "machine/frontends/sdl/sdl_frontend.h"
#include "machine/frontends/sdl/tone_timeline.h"
#include "machine/pc.h"
#include "tests/support/headless_session.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int rate = 44100;

int play_a_tune(int, char**) {
  pc::delay(50);
  for (std::uint16_t hz : {440, 882, 630, 315}) {
    pc::sound(hz);
    pc::delay(50);
  }
  pc::nosound();
  pc::delay(150);
  return 0;
}

constexpr std::size_t expected_halves[] = {50, 25, 35, 70};  // 44100 / (2 x 440, 882, 630, 315)

// The notes heard in a stream of samples: where each note (a new half-period length) and the
// silence after them begin, and each note's half period.
struct Notes {
  std::vector<std::size_t> starts;
  std::vector<std::size_t> halves;
};

Notes notes_heard(const std::vector<std::int16_t>& samples) {
  // Runs of one sign: each a half period of a note, or a stretch of silence.
  struct Run {
    std::size_t start, length;
    int sign;
  };
  std::vector<Run> runs;
  for (std::size_t i = 0; i < samples.size();) {
    const int sign = (samples[i] > 0) - (samples[i] < 0);
    std::size_t j = i;
    while (j < samples.size() && (samples[j] > 0) - (samples[j] < 0) == sign) ++j;
    runs.push_back({i, j - i, sign});
    i = j;
  }
  Notes n;
  std::size_t previous = 0;
  for (const Run& r : runs) {
    if (r.sign == 0) {
      // A lone zero is an edge falling in the middle of a sample; a long run is silence.
      if (r.length < 10) continue;
      if (!n.starts.empty() && n.halves.size() == n.starts.size()) n.starts.push_back(r.start);
      previous = 0;
      continue;
    }
    if (previous == 0 || (r.length > previous + 2 || r.length + 2 < previous)) {
      n.starts.push_back(r.start);
      n.halves.push_back(r.length);
    }
    previous = r.length;
  }
  return n;
}

// The tune on the headless machine's clock, its changes handed to a timeline as a sound device
// would meet them: a 512-sample buffer each 512 samples of the machine's time, every change made
// before a buffer's time added before it is filled. Each 50 ms note lasts 2205 samples, give or
// take the half period a change waits for the wave's next edge.
TEST(ToneTimeline, ATunesNotesLastTheirLengthsOnTheMachinesClock) {
  test::HeadlessSession s;
  EXPECT_EQ(play_a_tune(0, nullptr), 0);
  const std::vector<machine::headless::ToneEvent>& tones = s.frontend.tones();
  ASSERT_FALSE(tones.empty());

  machine::sdl::ToneTimeline timeline(rate, machine::sdl::speaker_amplitude);
  std::vector<std::int16_t> samples;
  std::size_t next = 0;
  for (std::uint64_t buffer = 0; samples.size() < rate / 2; ++buffer) {
    const std::uint64_t t_us = buffer * 512 * 1000000 / rate;
    for (; next < tones.size() && tones[next].t_us <= t_us; ++next) timeline.add(tones[next].t_us, tones[next].hz);
    std::vector<std::int16_t> part(512);
    timeline.render(part);
    samples.insert(samples.end(), part.begin(), part.end());
  }
  const Notes n = notes_heard(samples);
  ASSERT_EQ(n.halves.size(), 4u) << "notes heard: " << n.halves.size();
  ASSERT_EQ(n.starts.size(), 5u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(static_cast<double>(n.halves[i]), static_cast<double>(expected_halves[i]), 1.0) << "note " << i;
    EXPECT_NEAR(static_cast<double>(n.starts[i + 1] - n.starts[i]), 2205.0, 71.0) << "note " << i;
  }
}

// The speaker through SDL's disk audio driver, which writes the samples to a file as a sound
// device would play them: each note at its pitch, in order. Their lengths are the machine
// clock's test above: a real-time run on a loaded machine may stretch a note whose change the
// device met late.
TEST(SdlSpeaker, ATunesNotesReachTheSoundDeviceAtTheirPitches) {
  test::TempDir dir;
  const std::string file = dir.file("speaker.raw");
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  ::setenv("SDL_DISKAUDIODELAY", "12", 1);  // a 512-sample buffer every 12 ms: never ahead of the machine
  {
    std::optional<machine::sdl::SdlFrontend> frontend;
    try {
      frontend.emplace("brolik test");
    } catch (const std::exception& e) {
      GTEST_SKIP() << "SDL cannot start here: " << e.what();
    }
    if (!frontend->has_sound()) GTEST_SKIP() << "no disk audio driver in this SDL";
    EXPECT_EQ(machine::sdl::run_on(*frontend, "test", play_a_tune, 0, nullptr), 0);
  }
  std::ifstream in(file, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<std::int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);

  const Notes n = notes_heard(samples);
  ASSERT_EQ(n.halves.size(), 4u) << "notes heard: " << n.halves.size();
  ASSERT_EQ(n.starts.size(), 5u);
  for (std::size_t i = 0; i < 4; ++i)
    EXPECT_NEAR(static_cast<double>(n.halves[i]), static_cast<double>(expected_halves[i]), 1.0) << "note " << i;
}

}  // namespace
