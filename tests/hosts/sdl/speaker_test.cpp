// A tune from the speaker to a real sound device: SDL's disk audio driver, in real time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "hosts/sdl/run.h"
#include "hosts/sdl/sdl_host.h"
#include "tests/hosts/realtime/tune.h"
#include "tests/support/temp_dir.h"

namespace {

using test::Notes;

std::vector<std::int16_t> samples_in(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<std::int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  return samples;
}

// The file the disk driver writes; the program below looks at it.
std::string device_file;

// The tune, then the program goes on waiting until the device has played it out: the file holds
// a sound and 50 ms of silence after it (at most 10 s of waits). The device's thread plays in
// real time, and on a loaded machine it may be well behind the machine's clock when the tune's
// own last wait ends; the device closes with the program.
int play_a_tune_until_heard(int argc, char** argv) {
  const int status = test::play_a_tune(argc, argv);
  for (int i = 0; i < 500; ++i) {
    const std::vector<std::int16_t> samples = samples_in(device_file);
    std::size_t silent = 0;
    while (silent < samples.size() && samples[samples.size() - 1 - silent] == 0) ++silent;
    if (silent < samples.size() && silent >= test::rate / 20) break;
    pc::delay(20);
  }
  return status;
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
    std::optional<hosts::sdl::SdlHost> host;
    try {
      host.emplace("brolik test");
    } catch (const std::exception& e) {
      GTEST_SKIP() << "SDL cannot start here: " << e.what();
    }
    if (!host->has_sound()) GTEST_SKIP() << "no disk audio driver in this SDL";
    device_file = file;
    EXPECT_EQ(hosts::sdl::run_on(*host, "test", play_a_tune_until_heard, 0, nullptr), 0);
  }
  const std::vector<std::int16_t> samples = samples_in(file);

  const Notes n = test::notes_heard(samples);
  ASSERT_EQ(n.halves.size(), 4u) << "notes heard: " << n.halves.size();
  ASSERT_EQ(n.starts.size(), 5u);
  for (std::size_t i = 0; i < 4; ++i)
    EXPECT_NEAR(static_cast<double>(n.halves[i]), static_cast<double>(test::expected_halves[i]), 1.0) << "note " << i;
}

}  // namespace
