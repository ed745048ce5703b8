/*
 * Draws a well as text with set_well, runs a step of the fall on it and reads the well back, along
 * with the score, the counters or the tones. The falling piece is the 'o' cells on the screen, so
 * a test either draws them or has spawn_piece put them there. set_well wipes the whole well, so it
 * comes before spawn_piece; it draws 'o' in piece_attr, so a test that needs a certain colour sets
 * it first.
 */
#include <gtest/gtest.h>

#include "data/shapes.h"
#include "data/tunes.h"
#include "tests/viewer/game/game_fixture.h"

namespace game_test {
namespace {

struct SettleCase {
  const char* name;
  Rows bottom;
  bool landed;
};

class SettleTest : public GameTest, public testing::WithParamInterface<SettleCase> {};

TEST_P(SettleTest, LandsOnTheBottomRowOrOnASettledCellRightBelow) {
  const SettleCase& k = GetParam();
  piece_attr = 0x0D;
  set_well(k.bottom);
  settle_test();
  EXPECT_EQ(landed, k.landed ? 1 : 0);
  Rows expected = k.bottom;
  if (k.landed)
    for (std::string& row : expected)
      for (char& x : row)
        if (x == 'o') x = 'D';  // settled in piece_attr
  // settle_test moves nothing: whether or not the piece lands, its cells are expected where they
  // were drawn.
  EXPECT_EQ(bottom_rows(expected.size()), expected);
  EXPECT_EQ(score, k.landed ? 1 : 0);
  EXPECT_EQ(heard(s.host.tones()), k.landed ? tune_notes({tune_landed}) : std::vector<Note>{});
}

// In OnASettledCell only column 8 has support, the 'A' under the right end of the piece, and that
// one cell settles all four. SettledDiagonallyBelow has its 'A' in column 8 too, but there the
// piece ends at column 7.
INSTANTIATE_TEST_SUITE_P(
    Wells, SettleTest,
    testing::Values(
        SettleCase{"BottomRow", {".....oo.......", "......oo......"}, true},
        SettleCase{"OneRowAboveTheBottom", {"......oo......", ".....oo.......", ".............."}, false},
        SettleCase{"OnASettledCell", {"......o.......", "......ooo.....", "........A....."}, true},
        SettleCase{"SettledDiagonallyBelow", {"......oo......", "........A.....", ".............."}, false},
        SettleCase{"SettledBeside", {".....Aoo......", ".............."}, false},
        SettleCase{"SettledAbove", {"......B.......", "......o.......", "......ooo.....", ".............."}, false}),
    [](const testing::TestParamInfo<SettleCase>& i) { return std::string(i.param.name); });

TEST_F(GameTest, TheBottomRowLandsWhateverLiesBelowTheWell) {
  for (const char* below : {"    ", settled_block, falling_block}) {
    set_well({"......oo......"});
    text_attr = 0x0C;
    put_string(cell_column(6), cell_row(well_depth), below);  // the frame's bottom row
    settle_test();
    EXPECT_EQ(landed, 1) << static_cast<int>(static_cast<std::uint8_t>(below[0]));
  }
}

TEST_F(GameTest, TheScoreWrapsFrom65535ToZero) {
  score = 65535;
  set_well({"......oo......"});
  settle_test();
  EXPECT_EQ(score, 0);
}

TEST_F(GameTest, DropStepMovesEveryFallingCellOneRowAndLeavesSettledOnes) {
  piece_attr = 0x0E;
  // Column 5 holds two falling cells one above the other; a move that took the top row first would
  // carry the upper one down twice.
  set_well({".....ooo......",  //
            "...A.o........",  //
            "..............",  //
            "B............C"});
  drop_step();
  EXPECT_EQ(bottom_rows(4), (Rows{"..............",  //
                                  "...A.ooo......",  //
                                  ".....o........",  //
                                  "B............C"}));
  // An 'o' reads back the same in any colour, so the attribute is checked apart.
  EXPECT_EQ(cell_attr(5, 14), 0x0E);
  EXPECT_EQ(cell_attr(5, 15), 0x0E);
}

TEST_F(GameTest, HardDropLandsRemovesRowsAndBringsInTheNextPiece) {
  // Four rows full but for cell 7, and the vertical bar over that gap: four rows in one landing.
  set_well({"###.###.######",  //
            "#######.######",  //
            "#######.######",  //
            "#######.######",  //
            "#######.######"});
  next_kind = 5;
  next_turn = 1;
  spawn_piece();
  // Set after spawn_piece, which has already taken the bar from these two, so that the piece
  // hard_drop brings in is known.
  next_kind = 0;
  next_turn = 0;
  piece_row = 3;  // wherever it was in its fall
  hard_drop();

  EXPECT_EQ(score, 201) << "1 for the landing and 200 for four rows";
  EXPECT_EQ(lines, 4);
  EXPECT_EQ(pieces, 2);
  EXPECT_EQ(piece_row, 0);
  EXPECT_EQ(piece_kind, 0) << "the next piece came in";
  // The bar fills column 7 in the lower four rows. The row above them still has gaps in columns 3
  // and 7, so it stays and comes down from row 12 to row 16.
  EXPECT_EQ(well_rows(), top_aligned({"..............",  //
                                      "......oo......",  //
                                      "......oo......",  //
                                      "..............",  //
                                      "..............",  //
                                      "..............",  //
                                      "..............",  //
                                      "..............",  //
                                      "..............",  //
                                      "..............",  //
                                      "..............",  //
                                      "..............",  //
                                      "..............",  //
                                      "..............",  //
                                      "..............",  //
                                      "..............",  //
                                      "###.###.######"}));
  EXPECT_EQ(s.row(15, 62, 3), "201");
  EXPECT_EQ(s.row(17, 62, 1), "4");
  EXPECT_EQ(s.row(19, 62, 1), "2");
  EXPECT_EQ(heard(s.host.tones()), tune_notes({tune_landed, tune_rows}));
}

TEST_F(GameTest, AtOneLandingTheTunesComeInTheirOrder) {
  // The 100th row and the 100th piece at the same landing.
  lines = 99;
  // spawn_piece below makes it 99, and the piece that hard_drop brings in is the 100th.
  pieces = 98;
  set_well({"#######.######"});
  next_kind = 5;
  next_turn = 1;
  spawn_piece();
  hard_drop();
  EXPECT_EQ(heard(s.host.tones()), tune_notes({tune_landed, tune_bonus, tune_rows, tune_speedup}));
  EXPECT_TRUE(speaker_silent(s));
}

}  // namespace
}  // namespace game_test
