#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/shapes.h"
#include "tests/viewer/game/game_fixture.h"

namespace game_test {
namespace {

// Puts a falling piece in the box with its top at well row `row`, as the game would have it:
// the box's cells inside the well are written, nothing below it.
void place_piece(std::uint8_t kind, std::uint8_t turn, std::uint8_t row) {
  piece_kind = kind;
  piece_turn = turn;
  piece_row = row;
  piece_attr = 0x0B;
  std::strcpy(shape_grid, shape_table[kind * 4 + turn]);
  text_attr = piece_attr;
  for (std::uint8_t i = 0; i < 4 && row + i < well_depth; ++i)
    for (std::uint8_t k = 0; k < 4; ++k)
      put_cell(static_cast<std::uint8_t>(5 + k), static_cast<std::uint8_t>(row + i),
               shape_grid[4 * i + k] == '1' ? falling_block : empty_block);
}

// A grid of shape_table as well text: 'o' for a cell of the piece.
Rows grid_rows(std::uint8_t kind, std::uint8_t turn) {
  Rows out;
  const char* grid = shape_table[kind * 4 + turn];
  for (int i = 0; i < 4; ++i) {
    std::string line;
    for (int k = 0; k < 4; ++k) line += grid[4 * i + k] == '1' ? 'o' : '.';
    out.push_back(line);
  }
  return out;
}

// Cells 5-8 of the four box rows from well row `row`.
Rows box_rows(std::uint8_t row) {
  Rows all = well_rows(), out;
  for (int i = 0; i < 4 && row + i < well_depth; ++i) out.push_back(all[row + i].substr(5, 4));
  return out;
}

TEST_F(GameTest, EachTurnIsAQuarterClockwiseAndRedrawsTheBox) {
  place_piece(1, 0, 2);
  for (std::uint8_t turn : {3, 2, 1, 0}) {
    rotate_piece();
    EXPECT_EQ(piece_turn, turn);
    EXPECT_EQ(box_rows(2), grid_rows(1, turn)) << int(turn);
  }
}

TEST_F(GameTest, TheSquareTurnsWithoutVisibleChangeButTheBoxIsRedrawn) {
  place_piece(0, 0, 4);
  Rows before = well_rows();
  set_attr(cell_column(5), cell_row(4), 0x4F);  // a blank cell of the box
  rotate_piece();
  EXPECT_EQ(piece_turn, 3);
  EXPECT_EQ(well_rows(), before);
  EXPECT_EQ(cell_attr(5, 4), 0x0B) << "the blank was written again, in piece_attr";
}

struct BoxCell {
  std::uint8_t c, r;
  bool refused;
  friend std::ostream& operator<<(std::ostream& o, const BoxCell& k) {
    return o << "cell " << int(k.c) << ", row " << int(k.r);
  }
};

class RotateBlocked : public GameTest, public testing::WithParamInterface<BoxCell> {};

TEST_P(RotateBlocked, AnySettledCellInTheBoxRefusesTheTurn) {
  const BoxCell& k = GetParam();
  // L in turn 0 with its box over well rows 2-5; its turn 3 would cover cells 6-7 only.
  place_piece(1, 0, 2);
  text_attr = 0x0E;
  put_cell(k.c, k.r, settled_block);
  Rows before = well_rows();
  rotate_piece();
  if (k.refused) {
    EXPECT_EQ(piece_turn, 0);
    EXPECT_EQ(well_rows(), before);
  } else {
    EXPECT_EQ(piece_turn, 3);
    EXPECT_EQ(box_rows(2), grid_rows(1, 3));
  }
}

INSTANTIATE_TEST_SUITE_P(Cells, RotateBlocked,
                         testing::Values(BoxCell{5, 2, true}, BoxCell{8, 2, true}, BoxCell{5, 5, true},
                                         BoxCell{8, 5, true}, BoxCell{4, 3, false}, BoxCell{9, 3, false},
                                         BoxCell{6, 1, false}, BoxCell{6, 6, false}));

struct BottomCase {
  const char* name;
  std::uint8_t kind, turn, row;
  bool turns;
};

class RotateNearTheBottom : public GameTest, public testing::WithParamInterface<BottomCase> {};

// Screen rows 20 and 21 under the well: its bottom frame and what lies below it.
std::vector<std::uint8_t> below_the_well(const test::HeadlessSession& s) {
  std::vector<std::uint8_t> out;
  for (int r = 20; r <= 21; ++r)
    for (int c = 18; c <= 47; ++c) {
      out.push_back(s.ch(c, r));
      out.push_back(s.attr(c, r));
    }
  return out;
}

TEST_P(RotateNearTheBottom, NothingIsEverWrittenOutsideTheWell) {
  const BottomCase& k = GetParam();
  text_attr = 0x0C;
  fill_chars(18, 20, 47, 20, 0xCD);
  fill_attrs(18, 20, 47, 20, 0x0C);
  fill_chars(18, 21, 47, 21, 0xB0);
  fill_attrs(18, 21, 47, 21, 0x01);
  place_piece(k.kind, k.turn, k.row);
  std::vector<std::uint8_t> below = below_the_well(s);
  Rows before = well_rows();

  rotate_piece();

  EXPECT_EQ(below_the_well(s), below);
  std::uint8_t turned = static_cast<std::uint8_t>((k.turn + 3) % 4);
  if (k.turns) {
    EXPECT_EQ(piece_turn, turned);
    Rows expected = grid_rows(k.kind, turned);
    expected.resize(box_rows(k.row).size());
    EXPECT_EQ(box_rows(k.row), expected);
  } else {
    EXPECT_EQ(piece_turn, k.turn);
    EXPECT_EQ(well_rows(), before);
  }
}

INSTANTIATE_TEST_SUITE_P(Pieces, RotateNearTheBottom,
                         testing::Values(
                             // The horizontal bar in the bottom row: standing up would take it two rows below the well.
                             BottomCase{"BarInTheBottomRow", 5, 0, 15, false},
                             // An L on the bottom: its next turn reaches one row below.
                             BottomCase{"LOnTheBottom", 1, 0, 14, false},
                             // The square fits; only the three box rows inside the well are drawn.
                             BottomCase{"SquareOnTheBottom", 0, 0, 14, true},
                             // A standing bar whose box ends on the bottom row lies down.
                             BottomCase{"StandingBarOnTheBottom", 5, 1, 13, true}),
                         [](const testing::TestParamInfo<BottomCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace game_test
