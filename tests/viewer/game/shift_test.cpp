/*
 * Checks how shift_well moves the settled cells sideways around a falling piece that stays where
 * it is, and how shift_allowed decides whether they may move. One group of cases compares whole
 * rows before and after a shift. The other places a settled cell near a square and expects either
 * a shift or a well left exactly as it was.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/viewer/game/game_fixture.h"

namespace game_test {
namespace {

// Every character and attribute of the well's 28 x 17 screen cells.
std::vector<std::uint8_t> well_bytes(const test::HeadlessSession& s) {
  std::vector<std::uint8_t> out;
  for (int r = well_top; r < well_top + well_depth; ++r)
    for (int c = well_left; c < well_left + 2 * well_width; ++c) {
      // Taking the attribute along with the character makes a change of colour alone count as a
      // difference.
      out.push_back(s.ch(c, r));
      out.push_back(s.attr(c, r));
    }
  return out;
}

TEST_F(GameTest, ShiftingAnEmptyWellChangesNothing) {
  // 1 shifts to the right and 0 to the left.
  for (std::uint8_t to_right : {1, 0}) {
    std::vector<std::uint8_t> before = well_bytes(s);
    EXPECT_EQ(shift_allowed(to_right), 1);
    shift_well(to_right);
    EXPECT_EQ(well_bytes(s), before) << int(to_right);
  }
}

struct ShiftCase {
  // Becomes part of the test's name, so it has to be unique within the suite and hold only
  // letters, digits or underscores.
  const char* name;
  std::uint8_t to_right;
  // Rows at the bottom of the well; both lists must be equally long, since the size of the second
  // decides how many rows are compared.
  Rows before, after;
};

class ShiftTest : public GameTest, public testing::WithParamInterface<ShiftCase> {};

TEST_P(ShiftTest, SettledCellsTurnAroundTheWellAndKeepTheirColours) {
  const ShiftCase& k = GetParam();
  set_well(k.before);
  shift_well(k.to_right);
  EXPECT_EQ(bottom_rows(k.after.size()), k.after);
}

// In the cases with a piece, going right takes A from cell 2 to 3, B from 9 to 10 and C from 13
// round to 0. Going left brings B from 9 to 8, right against the piece, which is allowed because
// cell 8 was empty.
INSTANTIATE_TEST_SUITE_P(Wells, ShiftTest,
                         testing::Values(
                             // The end cell wraps to the other end in its own colour.
                             ShiftCase{"RightWrapsCell13ToCell0",
                                       1,
                                       {"B.C..........A", "..............", "D.E.F.A.B.C.DE"},
                                       {"AB.C..........", "..............", "ED.E.F.A.B.C.D"}},
                             ShiftCase{"LeftWrapsCell0ToCell13",
                                       0,
                                       {"B.C..........A", "..............", "D.E.F.A.B.C.DE"},
                                       {".C..........AB", "..............", ".E.F.A.B.C.DED"}},
                             // The piece stays put; settled cells move past it where nothing touches it.
                             ShiftCase{"RightAroundThePiece", 1, {"..A...oo.B...C"}, {"C..A..oo..B..."}},
                             ShiftCase{"LeftAroundThePiece", 0, {"..A...oo.B...C"}, {".A....ooB...C."}}),
                         [](const testing::TestParamInfo<ShiftCase>& i) { return std::string(i.param.name); });

struct BlockCase {
  const char* name;
  std::uint8_t to_right;
  Rows well;
  // False when a settled cell would move into the piece: one directly left of it for a shift to
  // the right, or directly right of it for a shift to the left. With the square in cells 6-7, B in
  // cell 5 blocks the way right but may go left to cell 4.
  bool allowed;
};

class ShiftBlocked : public GameTest, public testing::WithParamInterface<BlockCase> {};

TEST_P(ShiftBlocked, OneSettledCellBesideThePieceRefusesTheWholeShift) {
  const BlockCase& k = GetParam();
  set_well(k.well);
  // The answer is asked for before the shift, as the shift changes the cells it depends on.
  EXPECT_EQ(shift_allowed(k.to_right), k.allowed ? 1 : 0);
  std::vector<std::uint8_t> before = well_bytes(s);
  shift_well(k.to_right);
  // Every well in the cases has an A far from the piece. It moves in each allowed shift, so the
  // bytes must differ, and in a refused one it shows that the whole well stood still.
  if (k.allowed)
    EXPECT_NE(well_bytes(s), before);
  else
    EXPECT_EQ(well_bytes(s), before) << "no row moves, not even the ones away from the piece";
}

// A square falling in cells 6-7 of rows 13-14, settled cells around it, and one far away in
// the top row.
INSTANTIATE_TEST_SUITE_P(
    Wells, ShiftBlocked,
    testing::Values(
        BlockCase{"LeftNeighbourRight",
                  1,
                  {"..........A...", ".....Boo......", "......oo......", "..............", ".............."},
                  false},
        BlockCase{"LeftNeighbourLeft",
                  0,
                  {"..........A...", ".....Boo......", "......oo......", "..............", ".............."},
                  true},
        BlockCase{"RightNeighbourLeft",
                  0,
                  {"..........A...", "......oo......", "......ooC.....", "..............", ".............."},
                  false},
        BlockCase{"RightNeighbourRight",
                  1,
                  {"..........A...", "......oo......", "......ooC.....", "..............", ".............."},
                  true},
        BlockCase{"BelowThePiece",
                  1,
                  {"..........A...", "......oo......", "......oo......", "......D.......", ".............."},
                  true},
        BlockCase{"BelowThePieceLeft",
                  0,
                  {"..........A...", "......oo......", "......oo......", ".......D......", ".............."},
                  true},
        BlockCase{"OneCellAway",
                  1,
                  {"..........A...", "......oo......", "....E.oo......", "..............", ".............."},
                  true}),
    [](const testing::TestParamInfo<BlockCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace game_test
