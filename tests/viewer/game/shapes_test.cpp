/*
 * Checks the piece grids against the geometry of a quarter turn, then checks that draw_shape puts
 * a grid on the screen whole. Grids are turned into sets of cells and moved to the origin, so a
 * shape is compared without regard to where it sits in its 4 x 4 box.
 */
#include "data/shapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <utility>

#include "tests/viewer/game/game_fixture.h"

namespace game_test {
namespace {

using Cells = std::set<std::pair<int, int>>;  // (x, y), moved so that the smallest of each is 0

// The start value 99 is above any coordinate used here. Turned cells may have negative ones, which
// the subtraction brings back to 0 or more.
Cells normalised(Cells cells) {
  int min_x = 99, min_y = 99;
  for (auto [x, y] : cells) min_x = std::min(min_x, x), min_y = std::min(min_y, y);
  Cells out;
  for (auto [x, y] : cells) out.insert({x - min_x, y - min_y});
  return out;
}

Cells cells_of(const char* grid) {
  Cells out;
  for (int i = 0; i < 16; ++i)
    if (grid[i] == '1') out.insert({i % 4, i / 4});
  return out;
}

TEST(ShapeTable, EveryTurnIsTheLastOneTurnedAQuarterAnticlockwise) {
  for (int kind = 0; kind < 7; ++kind)
    for (int turn = 0; turn < 4; ++turn) {
      SCOPED_TRACE(testing::Message() << "kind " << kind << " turn " << turn);
      const char* grid = shape_table[kind * 4 + turn];
      ASSERT_EQ(std::strlen(grid), 16u);
      Cells cells = cells_of(grid);
      EXPECT_EQ(cells.size(), 4u);
      // On the screen (y down) a quarter turn anticlockwise takes (x, y) to (y, -x).
      Cells turned;
      // For the L in turn 0, (0,1) (1,1) (2,1) (0,2) become (1,0) (1,-1) (1,-2) (2,0), and
      // normalised (0,2) (0,1) (0,0) (1,2): the upright L of turn 1. Turn 3 is compared with turn
      // 0.
      for (auto [x, y] : cells) turned.insert({y, -x});
      EXPECT_EQ(normalised(turned), normalised(cells_of(shape_table[kind * 4 + (turn + 1) % 4])));
    }
}

TEST_F(GameTest, DrawShapeWritesAllSixteenCellsInPieceAttr) {
  text_attr = 0x4F;
  // Question marks fill the box first, so a blank cell that draw_shape skipped would not pass for
  // a written one.
  fill_chars(box_left, well_top, box_left + 7, well_top + 3, '?');
  std::strcpy(shape_grid, shape_table[1 * 4 + 0]);  // L: ..../XXX./X.../....
  piece_attr = 0x0C;
  draw_shape(box_left, well_top);
  EXPECT_EQ(well_rows(), top_aligned({"..............",  //
                                      ".....ooo......",  //
                                      ".....o........",  //
                                      ".............."}))
      << "only the box is written";
  for (int r = 3; r <= 6; ++r)
    for (int c = box_left; c <= box_left + 7; ++c) EXPECT_EQ(s.attr(c, r), 0x0C) << c << "," << r;
  EXPECT_EQ(s.ch(box_left + 1, 4), 230) << "a falling cell's right half";
  EXPECT_EQ(s.ch(box_left + 7, 4), ' ');
  EXPECT_EQ(text_attr, 0x0C);
}

}  // namespace
}  // namespace game_test
