/*
 * Shows the counters and plays the tunes on a headless machine, then reads the results back from
 * the screen cells and from the recorded speaker tones, which are compared with the tune tables.
 */
#include <gtest/gtest.h>

#include "data/tunes.h"
#include "tests/viewer/game/game_fixture.h"

namespace game_test {
namespace {

TEST_F(GameTest, CountersGoIntoThePanelInTheirColours) {
  score = 65535;
  lines = 0;
  pieces = 702;
  show_counters();
  EXPECT_EQ(s.row(15, 62, 6), "65535 ");
  EXPECT_EQ(s.row(17, 62, 2), "0 ");
  EXPECT_EQ(s.row(19, 62, 4), "702 ");
  for (int c = 62; c < 67; ++c) EXPECT_EQ(s.attr(c, 15), 0x0B);
  EXPECT_EQ(s.attr(62, 17), 0x0D);
  for (int c = 62; c < 65; ++c) EXPECT_EQ(s.attr(c, 19), 0x0E);
  // The last counter's colour stays in text_attr.
  EXPECT_EQ(text_attr, 0x0E);
}

TEST(PlayTune, SoundsFiftyMillisecondsANoteWithNoGapThenSilence) {
  for (const std::uint16_t* tune : {tune_landed, tune_rows, tune_bonus, tune_speedup}) {
    test::HeadlessSession fresh;
    std::uint64_t start = fresh.now_ms();
    play_tune(tune);
    EXPECT_EQ(heard(fresh.host.tones()), tune_notes({tune}));
    EXPECT_TRUE(speaker_silent(fresh));
    std::size_t notes = 0;
    while (tune[notes]) ++notes;
    // heard() leaves silences out, so this total is what catches a gap: the five notes of
    // tune_rows must take exactly 250 ms.
    EXPECT_EQ(fresh.now_ms() - start, 50 * notes);
  }
}

TEST(Tunes, AreTheGamesOwn) {
  EXPECT_EQ(tune_notes({tune_bonus}).back().hz, machine::pit_hz / (1193181u / 256)) << "ends on 256, not 265";
  EXPECT_EQ(tune_notes({tune_landed}).size(), 2u);
  EXPECT_EQ(tune_notes({tune_rows}).size(), 5u);
  EXPECT_EQ(tune_notes({tune_speedup}).size(), 9u);
}

}  // namespace
}  // namespace game_test
