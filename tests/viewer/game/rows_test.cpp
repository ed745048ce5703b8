/*
 * Pins how full rows leave the well. The tests lay out a well as text, run one scan or the bonus
 * step alone over it, and compare the well, line counter, score or tones with what must follow.
 * Rows move in two ways: a removal brings those above it down by one, and the bonus, set off when
 * the counter goes from 99 to 100, pushes the whole well down by six. The later tests cover both
 * meeting in one scan.
 */
#include <gtest/gtest.h>

#include "data/tunes.h"
#include "tests/viewer/game/game_fixture.h"

namespace game_test {
namespace {

struct RowsCase {
  int full;
  std::uint16_t points;
  // gtest prints the parameter through this when a case fails.
  friend std::ostream& operator<<(std::ostream& o, const RowsCase& k) { return o << k.full << " full rows"; }
};

class RowPoints : public GameTest, public testing::WithParamInterface<RowsCase> {};

TEST_P(RowPoints, RowsInOneScanScoreTenFiftyHundredOrTwoHundred) {
  const RowsCase& k = GetParam();
  Rows well = {".A....B.......", "C............D"};
  // The full rows go in under the two marked ones, so whatever their number, the marked rows must
  // end at the very bottom.
  for (int i = 0; i < k.full; ++i) well.push_back("ABCDEF########");
  set_well(well);
  clear_full_rows();

  EXPECT_EQ(score, k.points);
  EXPECT_EQ(lines, k.full);
  EXPECT_EQ(bottom_rows(3), (Rows{"..............", ".A....B.......", "C............D"}))
      << "the rows above come down, colours and all";
  // The tune sounds once for the whole scan, however many rows went, and a scan that finds none is
  // silent.
  EXPECT_EQ(heard(s.host.tones()), k.full ? tune_notes({tune_rows}) : std::vector<Note>{});
}

INSTANTIATE_TEST_SUITE_P(Counts, RowPoints,
                         testing::Values(RowsCase{0, 0}, RowsCase{1, 10}, RowsCase{2, 50}, RowsCase{3, 100},
                                         RowsCase{4, 200}));

TEST_F(GameTest, RowZeroIsNotClearedButCopiedDown) {
  // Removing row 2 copies row 1 into it and row 0 into row 1; row 0 has no source, so its E shows
  // twice.
  set_well(top_aligned({"...E..........", "..............", "##############"}));
  clear_full_rows();
  EXPECT_EQ(well_rows(), top_aligned({"...E..........", "...E..........", ".............."}));
}

TEST_F(GameTest, AFullTopRowIsCountedButStaysAndEndsTheGame) {
  set_well(top_aligned({"AAAAAAAAAAAAAA"}));
  clear_full_rows();
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(score, 10);
  EXPECT_EQ(well_rows(), top_aligned({"AAAAAAAAAAAAAA"})) << "nothing lies above it to come down";
  // The row left at the top takes the room the new piece needs.
  spawn_piece();
  EXPECT_EQ(game_over, 1);
}

TEST_F(GameTest, FallingCellsCountAsFilled) {
  set_well({"######oo######"});
  clear_full_rows();
  EXPECT_EQ(lines, 1);
}

TEST_F(GameTest, TheHundredthRowDropsTheWellSixRowsFirstAndItsRowIsMetAgain) {
  // One short of 100, so the first full row met sets off the bonus in the middle of the scan.
  lines = 99;
  set_well(top_aligned({"B.............",  //
                        "..C...........",  //
                        "##############",  //
                        "...D..........",  //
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
                        "E............."}));
  clear_full_rows();

  // The drop put the full row at row 8 and row 0's copies in rows 0-6; the removal at row 2
  // then took one of those, and the scan met the full row again at row 8.
  EXPECT_EQ(well_rows(), top_aligned({"B.............",  //
                                      "B.............",  //
                                      "B.............",  //
                                      "B.............",  //
                                      "B.............",  //
                                      "B.............",  //
                                      "B.............",  //
                                      "B.............",  //
                                      "..C...........",  //
                                      "...D.........."}));
  EXPECT_EQ(lines, 101);
  EXPECT_EQ(score, 1050) << "the bonus and two rows in one scan";
  EXPECT_EQ(heard(s.host.tones()), tune_notes({tune_bonus, tune_rows}));
}

TEST_F(GameTest, AScanOfMoreThanFourRowsAddsNoRowPoints) {
  // The full rows 2-5 land on rows 8-11, still ahead of the scan: 1 + 4 makes five, past the four
  // that the points cover, so only the bonus scores.
  lines = 99;
  set_well(top_aligned(
      {"..............", "..............", "##############", "##############", "##############", "##############"}));
  clear_full_rows();
  EXPECT_EQ(lines, 104) << "the first full row counted before the drop, all four after it";
  EXPECT_EQ(score, 1000);
}

TEST_F(GameTest, RowBonusDropsTheSixBottomRowsOutOfTheWell) {
  Rows well(well_depth);
  for (std::uint8_t r = 0; r < well_depth; ++r) {
    well[r] = std::string(well_width, '.');
    // Rows 14-16 reuse the columns of rows 0-2 but with other letters, so no two rows are alike
    // and a misplaced one shows.
    well[r][r % well_width] = static_cast<char>('A' + r % 6);
  }
  set_well(well);
  row_bonus();
  Rows expected(well_depth);
  // Row 6 takes well[0] too, which makes seven copies of the top row.
  for (std::uint8_t r = 0; r < well_depth; ++r) expected[r] = r < 6 ? well[0] : well[r - 6];
  EXPECT_EQ(well_rows(), expected);
  EXPECT_EQ(score, 1000);
  EXPECT_EQ(heard(s.host.tones()), tune_notes({tune_bonus}));
}

}  // namespace
}  // namespace game_test
