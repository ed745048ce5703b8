/*
 * Checks what spawn_piece does to the game's global state, the well, the preview box and the
 * speaker. The tests put values such as next_kind, pieces or a settled cell in place, call
 * spawn_piece, and compare what it leaves behind. The queued kind and turn become the falling
 * piece, and a new pair and a colour come from the random generator. The tunes are read back from
 * the tones the headless host recorded.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "data/shapes.h"
#include "data/tunes.h"
#include "tests/viewer/game/game_fixture.h"

namespace game_test {
namespace {

// The preview box's 4 x 4 cells at (6, 3) hold the shape in attribute 0x0A.
void expect_preview(const test::HeadlessSession& s, std::uint8_t kind, std::uint8_t turn) {
  // Four turns per kind, so kind 5 with turn 1 is entry 21; its 16 characters are the box's cells
  // row by row.
  const char* grid = shape_table[kind * 4 + turn];
  for (int i = 0; i < 4; ++i)
    for (int k = 0; k < 4; ++k) {
      // Cells sit two columns apart, at columns 6, 8, 10 and 12 of rows 3-6.
      int col = 6 + 2 * k, row = 3 + i;
      EXPECT_EQ(s.ch(col, row), grid[4 * i + k] == '1' ? falling_mark : empty_mark) << col << "," << row;
      EXPECT_EQ(s.attr(col, row), 0x0A) << col << "," << row;
    }
}

TEST_F(GameTest, SpawnBringsInTheNextPieceAndChoosesKindTurnAndColourInThatOrder) {
  // Drawing the three values here and then seeding again makes spawn_piece replay the same
  // sequence, so a changed order or an extra draw in between would give other values.
  set_random_seed(1234);
  std::uint8_t kind = static_cast<std::uint8_t>(random_below(7));
  std::uint8_t turn = static_cast<std::uint8_t>(random_below(4));
  std::uint8_t attr = static_cast<std::uint8_t>(0x0A + random_below(6));
  set_random_seed(1234);
  next_kind = 5;  // the vertical bar: it has a cell in the box's top row
  next_turn = 1;
  piece_attr = 0x0D;  // the colour of the piece before: the preview does not take it
  spawn_piece();

  EXPECT_EQ(piece_kind, 5);
  EXPECT_EQ(piece_turn, 1);
  EXPECT_EQ(next_kind, kind);
  EXPECT_EQ(next_turn, turn);
  EXPECT_EQ(piece_attr, attr);
  EXPECT_EQ(game_over, 0);
  EXPECT_EQ(pieces, 1);
  EXPECT_EQ(well_rows(), top_aligned({".......o......",  //
                                      ".......o......",  //
                                      ".......o......",  //
                                      ".......o......"}))
      << "the vertical bar stands in the well's top row";
  for (int r = 0; r < 4; ++r) EXPECT_EQ(cell_attr(7, static_cast<std::uint8_t>(r)), attr);
  expect_preview(s, kind, turn);
}

TEST_F(GameTest, ColoursAreTheLightOnesAndChoicesStayInRange) {
  std::set<int> colours;
  // With 300 draws over six colours, a missing colour points to the range and not to chance.
  for (int i = 0; i < 300; ++i) {
    spawn_piece();
    ASSERT_LE(next_kind, 6);
    ASSERT_LE(next_turn, 3);
    colours.insert(piece_attr);
  }
  EXPECT_EQ(colours, (std::set<int>{0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F}));
}

struct BoxCase {
  std::uint8_t c, r;
  bool over;
  // The casts print numbers; a std::uint8_t would stream as a character.
  friend std::ostream& operator<<(std::ostream& o, const BoxCase& k) {
    return o << "cell " << int(k.c) << ", row " << int(k.r);
  }
};

class SpawnBlocked : public GameTest, public testing::WithParamInterface<BoxCase> {};

TEST_P(SpawnBlocked, AnySettledCellInTheTopBoxEndsTheGame) {
  const BoxCase& k = GetParam();
  Rows well = top_aligned({});
  well[k.r][k.c] = 'B';
  set_well(well);
  next_kind = 0;  // the square covers only cells 6-7 of rows 1-2, yet the whole box counts
  next_turn = 0;
  spawn_piece();

  EXPECT_EQ(game_over, k.over ? 1 : 0);
  EXPECT_EQ(pieces, 1) << "the piece counts either way";
  // When the box is blocked the well must come back unchanged, with only the settled cell in it.
  Rows expected = well;
  if (!k.over) {
    expected[1].replace(6, 2, "oo");
    expected[2].replace(6, 2, "oo");
  }
  EXPECT_EQ(well_rows(), expected) << (k.over ? "the piece is not drawn" : "the piece is drawn");
}

// The box spans columns 5-8 and rows 0-3: its four corners end the game, while column 4, column 9
// and row 4 lie just outside and do not.
INSTANTIATE_TEST_SUITE_P(Cells, SpawnBlocked,
                         testing::Values(BoxCase{5, 0, true}, BoxCase{8, 3, true}, BoxCase{8, 0, true},
                                         BoxCase{5, 3, true}, BoxCase{4, 0, false}, BoxCase{9, 3, false},
                                         BoxCase{5, 4, false}, BoxCase{13, 0, false}));

TEST_F(GameTest, EveryHundredthPieceSpeedsUpAndPlaysItsTune) {
  // The first spawn makes 99 and must change nothing; the second makes 100 and takes the delay
  // from 20 to 17.
  pieces = 98;
  spawn_piece();
  EXPECT_EQ(fall_delay, 20);
  EXPECT_TRUE(s.host.tones().empty());
  spawn_piece();
  EXPECT_EQ(pieces, 100);
  EXPECT_EQ(fall_delay, 17);
  EXPECT_EQ(heard(s.host.tones()), tune_notes({tune_speedup}));
  EXPECT_TRUE(speaker_silent(s));
}

TEST_F(GameTest, TheHundredthPieceSpeedsUpEvenWhenItEndsTheGame) {
  // Column 5 of row 0 is a corner of the spawn box, so this spawn is blocked.
  set_well(top_aligned({".....A........"}));
  pieces = 99;
  spawn_piece();
  EXPECT_EQ(game_over, 1);
  EXPECT_EQ(pieces, 100);
  EXPECT_EQ(fall_delay, 17);
  EXPECT_EQ(heard(s.host.tones()), tune_notes({tune_speedup}));
}

TEST_F(GameTest, FallDelayStepsDownEveryHundredPiecesAndStopsAtZero) {
  std::vector<int> at_hundreds;
  for (int i = 1; i <= 800; ++i) {
    spawn_piece();
    if (i % 100 == 0) at_hundreds.push_back(fall_delay);
    // Just before each hundred the delay must still be what the last one left, or the starting 20
    // when i is 99.
    if (i % 100 == 99) {
      ASSERT_EQ(fall_delay, at_hundreds.empty() ? 20 : std::max(at_hundreds.back(), 0)) << i;
    }
  }
  EXPECT_EQ(at_hundreds, (std::vector<int>{17, 14, 11, 8, 5, 2, 0, -2}));
  // Eight speed-ups of nine notes each make 72.
  EXPECT_EQ(heard(s.host.tones()).size(), 8u * 9u) << "the speed-up tune at each of them";
}

TEST_F(GameTest, ThePieceCounterWraps) {
  pieces = 65535;
  spawn_piece();
  EXPECT_EQ(pieces, 0);
  EXPECT_EQ(fall_delay, 17) << "0 is a multiple of 100 too";
}

}  // namespace
}  // namespace game_test
