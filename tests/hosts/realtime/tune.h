// A short tune for the speaker, and the notes a stream of its samples holds: the tests of the
// tone timeline and of a host's sound device share them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "machine/pc.h"

namespace test {

inline constexpr int rate = 44100;

inline int play_a_tune(int, char**) {
  pc::delay(50);
  for (std::uint16_t hz : {440, 882, 630, 315}) {
    pc::sound(hz);
    pc::delay(50);
  }
  pc::nosound();
  pc::delay(150);
  return 0;
}

inline constexpr std::size_t expected_halves[] = {50, 25, 35, 70};  // 44100 / (2 x 440, 882, 630, 315)

// The notes heard in a stream of samples: where each note (a new half-period length) and the
// silence after them begin, and each note's half period.
struct Notes {
  std::vector<std::size_t> starts;
  std::vector<std::size_t> halves;
};

inline Notes notes_heard(const std::vector<std::int16_t>& samples) {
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

}  // namespace test
