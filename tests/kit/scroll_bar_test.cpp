/*
 * Checks a scroll bar by comparing the whole 80x25 screen with one rebuilt by hand. The fixture
 * paints a busy background and keeps a copy; expected() then lays the bar's characters over that
 * copy, so a stray cell, a leftover thumb or a changed attribute fails the comparison. Tests that
 * loop over cases call SetUp again for each, because a deleted bar stays on the screen.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <string>

#include "kit/cells.h"
#include "kit/dialogs.h"
#include "tests/kit/screen.h"
#include "tests/support/headless_session.h"

namespace {

class ScrollBarTest : public ::testing::Test {
 protected:
  // The copy has to be taken after painting and before a bar is drawn, since expected() builds on
  // it.
  void SetUp() override {
    test::paint_background();
    background = test::screen_cells();
  }

  // The screen as it should be: the background with the bar's characters (its ends, the track,
  // the thumb at `offset`) on the background's attributes.
  test::Cells expected(int c, int r, int length, bool horizontal, int offset) const {
    test::Cells want = background;
    // The bar covers length + 1 cells: length 20 from row 2 ends on row 22. The ends are set after
    // the thumb, so they win if the offset is 0 or length.
    for (int i = 0; i <= length; ++i) {
      std::uint8_t ch = i == offset ? 0x08 : 0xB0;
      if (i == 0) ch = horizontal ? 0x11 : 0x1E;
      if (i == length) ch = horizontal ? 0x10 : 0x1F;
      int cc = horizontal ? c + i : c, rr = horizontal ? r : r + i;
      // Only the character byte is replaced; the attribute byte after it keeps the background's
      // value.
      want[rr * 160 + cc * 2] = ch;
    }
    return want;
  }

  // As a member it is built before SetUp runs, so the session already exists when the background
  // is painted.
  test::HeadlessSession s;
  test::Cells background{};
};

TEST_F(ScrollBarTest, StandardCharacters) {
  // expected() has these codes written in, so a change to the standard set must be made there too.
  const std::uint8_t want[6] = {0x08, 0xB0, 0x1E, 0x1F, 0x11, 0x10};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(scroll_bar_chars[i], want[i]) << i;
}

TEST_F(ScrollBarTest, ConstructionDrawsTheBarWithTheThumbFirst) {
  struct Case {
    std::uint8_t c, r, length;
    std::int32_t positions;
    std::uint16_t orientation;
  };
  // The edges: length 2 leaves one track cell and a span of 0, one position makes max_pos 0, and
  // length 79 from column 0 fills a whole row. Orientation 0x8000 shows that a non-zero value
  // other than 1 also means horizontal and is kept as given.
  for (Case k : {Case{79, 2, 20, 10, 0}, Case{5, 0, 2, 7, 0}, Case{0, 4, 20, 1, 0}, Case{10, 24, 15, 5, 1},
                 Case{0, 3, 79, 100, 0x8000}}) {
    SCOPED_TRACE(testing::Message() << int(k.c) << "," << int(k.r) << " length " << int(k.length) << " o "
                                    << k.orientation);
    SetUp();
    ScrollBar* bar = new (std::nothrow) ScrollBar(k.c, k.r, k.length, k.positions, k.orientation, scroll_bar_chars);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->max_pos, k.positions - 1);
    EXPECT_EQ(bar->pos, 0);
    EXPECT_EQ(bar->thumb, 1);
    // The span is the thumb's travel, not the track's size: length 20 has 19 track cells, offsets
    // 1 to 19, which are 18 steps apart from first to last.
    EXPECT_EQ(bar->span, k.length - 2);
    EXPECT_EQ(bar->col, k.c);
    EXPECT_EQ(bar->row, k.r);
    EXPECT_EQ(bar->horizontal, k.orientation);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(bar->chars[i], scroll_bar_chars[i]);
    EXPECT_EQ(test::dump(expected(k.c, k.r, k.length, k.orientation != 0, 1)), test::screen_dump());
    delete bar;
  }
}

TEST_F(ScrollBarTest, ReadsAsABar) {
  ScrollBar* down = new (std::nothrow) ScrollBar(79, 2, 20, 10, 0, scroll_bar_chars);
  ScrollBar* across = new (std::nothrow) ScrollBar(10, 24, 15, 5, 1, scroll_bar_chars);
  ASSERT_NE(down, nullptr);
  ASSERT_NE(across, nullptr);
  std::string column;
  // row() takes the row first, while ch() further down takes the column first.
  for (int r = 2; r <= 22; ++r) column += s.row(r, 79, 1);
  EXPECT_EQ(column, "▲◘░░░░░░░░░░░░░░░░░░▼");
  EXPECT_EQ(s.row(24, 10, 16), "◄◘░░░░░░░░░░░░░►");
  delete down;
  delete across;
}

TEST_F(ScrollBarTest, PositionMovesTheThumbAndClamps) {
  struct Case {
    std::int32_t positions;
    std::uint8_t length;
    std::uint16_t orientation;
    std::int32_t p, want_pos, want_offset;
  };
  const Case cases[] = {
      // 10 positions, length 20 (span 18): offset p * 18 / 9 + 1.
      {10, 20, 0, 0, 0, 1},
      {10, 20, 0, 9, 9, 19},
      {10, 20, 0, 20, 9, 19},
      {10, 20, 0, -3, 0, 1},
      {10, 20, 0, 1, 1, 3},
      {10, 20, 0, 5, 5, 11},
      {10, 20, 0, 8, 8, 17},
      // The quotient truncates: 18 / 7 is 2, 108 / 7 is 15.
      {8, 20, 0, 1, 1, 3},
      {8, 20, 0, 6, 6, 16},
      // The reader's bar for a 100-line article: 80 positions, 720 / 79 is 9.
      {80, 20, 0, 40, 40, 10},
      {80, 20, 0, 79, 79, 19},
      // The product needs 32 bits: 99999 * 18 and 50000 * 18 pass 65535.
      {100000, 20, 0, 99999, 99999, 19},
      {100000, 20, 0, 50000, 50000, 10},
      {100000, 20, 0, 2147483647, 99999, 19},
      {100000, 20, 0, -2147483647 - 1, 0, 1},
      // Horizontal: 5 positions, length 15 (span 13).
      {5, 15, 1, 1, 1, 4},
      {5, 15, 1, 2, 2, 7},
      {5, 15, 1, 4, 4, 14},
      {5, 15, 1, 7, 4, 14},
      // One position or fewer: no divisor; the thumb stays on the first track cell.
      {1, 20, 0, 0, 0, 1},
      {1, 20, 0, 5, 0, 1},
      {0, 20, 0, 3, 0, 1},
      {-5, 20, 0, -1, 0, 1},
      {1, 15, 1, 2, 0, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.positions << " positions, length " << int(k.length) << ", o " << k.orientation
                                    << ": p " << k.p);
    SetUp();
    std::uint8_t c = k.orientation ? 10 : 79, r = k.orientation ? 24 : 2;
    ScrollBar* bar = new (std::nothrow) ScrollBar(c, r, k.length, k.positions, k.orientation, scroll_bar_chars);
    ASSERT_NE(bar, nullptr);
    bar->set_position(k.p);
    // With 0 or -5 positions max_pos is negative, yet the position must end at 0, so the lower
    // bound wins over the upper.
    EXPECT_EQ(bar->pos, k.want_pos);
    EXPECT_EQ(bar->thumb, k.want_offset);
    EXPECT_EQ(test::dump(expected(c, r, k.length, k.orientation != 0, k.want_offset)), test::screen_dump());
    delete bar;
  }
}

TEST_F(ScrollBarTest, OnlyOneThumbAfterAnyMovesAndTheBarStaysWhenDeleted) {
  ScrollBar* bar = new (std::nothrow) ScrollBar(40, 3, 20, 10, 0, scroll_bar_chars);
  ASSERT_NE(bar, nullptr);
  struct Step {
    std::int32_t p, offset;
  };
  // Going to 7 twice checks that a move to the same place keeps the thumb; 20 and -3 check
  // clamping after earlier moves.
  for (Step step :
       {Step{3, 7}, Step{7, 15}, Step{7, 15}, Step{0, 1}, Step{9, 19}, Step{20, 19}, Step{-3, 1}, Step{4, 9}}) {
    SCOPED_TRACE(step.p);
    bar->set_position(step.p);
    EXPECT_EQ(test::dump(expected(40, 3, 20, false, step.offset)), test::screen_dump());
  }
  delete bar;
  // The last step went to 4, and 4 * 18 / 9 + 1 is 9.
  EXPECT_EQ(test::dump(expected(40, 3, 20, false, 9)), test::screen_dump());
}

TEST_F(ScrollBarTest, TakesItsOwnCharacters) {
  // The reader's set: thumb 0xAD, track 0xAE, top 0xAC, bottom 0xAA; the left and right ends unused.
  const std::uint8_t reader[6] = {0xAD, 0xAE, 0xAC, 0xAA, 0, 0};
  ScrollBar* bar = new (std::nothrow) ScrollBar(79, 2, 20, 30, 0, reader);
  ASSERT_NE(bar, nullptr);
  // The last of 30 positions gives 29 * 18 / 29 + 1 = 19, which is row 21; row 3, where the thumb
  // started, must be track again.
  bar->set_position(29);
  EXPECT_EQ(s.ch(79, 2), 0xAC);
  EXPECT_EQ(s.ch(79, 3), 0xAE);
  EXPECT_EQ(s.ch(79, 21), 0xAD);
  EXPECT_EQ(s.ch(79, 22), 0xAA);
  delete bar;
}

}  // namespace
