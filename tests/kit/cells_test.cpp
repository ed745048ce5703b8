/*
 * Exercises the text-cell routines by drawing through them and reading characters and attributes
 * back from a headless session's 80x25 screen. The drawing attribute lives in the global
 * text_attr, so a test sets it before it draws and some check that a call left it alone.
 * Table-driven tests build a fresh session per case, which keeps one case's cells out of the next;
 * the others share one session through the fixture. Many checks also read a neighbouring cell, so
 * that a write running one column too far fails.
 */
#include <gtest/gtest.h>

#include <vector>

#include "kit/cells.h"
#include "tests/support/headless_session.h"

namespace {

struct CellsTest : ::testing::Test {
  // text_attr is global and outlives a test, so each fixture test starts again from 0x07, also the
  // attribute the tests expect of untouched cells.
  void SetUp() override { text_attr = 0x07; }
  test::HeadlessSession s;
};

TEST_F(CellsTest, PutStringRunsOnIntoTheNextRow) {
  text_attr = 0x1E;
  put_string(78, 5, "abcd");
  EXPECT_EQ(s.row(5, 78, 2), "ab");
  EXPECT_EQ(s.row(6, 0, 2), "cd");
  EXPECT_EQ(s.attr(79, 5), 0x1E);
  EXPECT_EQ(s.attr(1, 6), 0x1E);
  // The cell after the "d" keeps 0x07: the run ends with the string, not with the row.
  EXPECT_EQ(s.attr(2, 6), 0x07);
  put_string(10, 10, "");
  EXPECT_EQ(s.row(10, 10, 1), " ");
}

TEST(Cells, PutHighlightedTildeRule) {
  struct Case {
    const char* text;
    std::uint8_t highlight;
    const char* shown;
    std::vector<std::uint8_t> attrs;
  };
  // A tilde takes no column and switches between highlight and text_attr. In "~F1~ - P" the first
  // turns 0x7F on for "F1", the second returns to 0x71; in "~~x" the two cancel before anything is
  // drawn.
  const Case cases[] = {
      {"~F1~ - P", 0x7F, "F1 - P", {0x7F, 0x7F, 0x71, 0x71, 0x71, 0x71}},
      {"a~bc", 0x7F, "abc", {0x71, 0x7F, 0x7F}},  // odd count: the rest in the highlight
      {"~~x", 0x7F, "x", {0x71}},
      {"~a~b", 0x71, "ab", {0x71, 0x71}},  // highlight equal to text_attr: no change
  };
  for (const Case& c : cases) {
    test::HeadlessSession fresh;
    text_attr = 0x71;
    put_highlighted(3, 2, c.highlight, c.text);
    EXPECT_EQ(text_attr, 0x71) << c.text;
    EXPECT_EQ(fresh.row(2, 3, static_cast<int>(c.attrs.size())), c.shown) << c.text;
    for (std::size_t i = 0; i < c.attrs.size(); ++i)
      EXPECT_EQ(fresh.attr(3 + static_cast<int>(i), 2), c.attrs[i]) << c.text << " " << i;
    EXPECT_EQ(fresh.attr(3 + static_cast<int>(c.attrs.size()), 2), 0x07) << c.text;  // no column for tildes
  }
}

TEST(Cells, PutAligned) {
  struct Case {
    char align;
    std::uint8_t col;
    const char* text;
    int first;
  };
  // The centred starts fit col - (length - 1) / 2: 9 characters at 39 give 35, 14 give 33. Right
  // alignment ends on col, 78 - 5 + 1 = 74, and an unknown letter acts like 'l'.
  const Case cases[] = {
      {'c', 39, "Na pewno?", 35}, {'c', 39, "TAK        NIE", 33},
      {'r', 78, "abcde", 74},     {'l', 10, "xy", 10},
      {'q', 10, "xy", 10},        {'c', 0, "abc", 255},
  };
  for (const Case& c : cases) {
    test::HeadlessSession fresh;
    put_aligned(c.col, 3, c.align, c.text);
    std::string want = c.text;
    if (c.first == 255) {
      // Centred on column 0: the 8-bit start wraps to 255, which the offset puts 510 bytes
      // (3 rows and 15 columns) past the start of row 3.
      EXPECT_EQ(fresh.row(6, 15, 3), want);
      continue;
    }
    EXPECT_EQ(fresh.row(3, c.first, static_cast<int>(want.size())), want) << c.text;
    EXPECT_EQ(fresh.row(3, c.first - 1, 1), " ") << c.text;
  }
}

TEST_F(CellsTest, FillsAreInclusiveAndEmptyWhenReversed) {
  fill_chars(1, 2, 78, 22, '#');
  EXPECT_EQ(s.row(2, 0, 3), " ##");
  EXPECT_EQ(s.row(22, 77, 3), "## ");
  EXPECT_EQ(s.row(23, 1, 1), " ");
  // One fill has its columns reversed, the next its rows, so rows 5 and 6 must both stay at 0x07
  // throughout.
  fill_attrs(5, 5, 4, 6, 0x4F);
  fill_attrs(5, 6, 6, 5, 0x4F);
  fill_chars(9, 9, 8, 9, 'x');
  for (int c = 0; c < 80; ++c) {
    EXPECT_EQ(s.attr(c, 5), 0x07);
    EXPECT_EQ(s.attr(c, 6), 0x07);
  }
  EXPECT_EQ(s.row(9, 8, 2), "##");  // the reversed fill left the first one alone
  // A right column of 255 stops there instead of counting for ever.
  fill_attrs(250, 0, 255, 0, 0x11);
  EXPECT_EQ(s.attr(0, 0), 0x07);
}

TEST_F(CellsTest, ClearScreenLeavesTextAttr) {
  text_attr = 0x5A;
  put_string(0, 0, "x");
  clear_screen();
  EXPECT_EQ(s.row(0), std::string(80, ' '));
  EXPECT_EQ(s.attr(0, 0), 0x07);
  EXPECT_EQ(s.attr(79, 24), 0x07);
  EXPECT_EQ(text_attr, 0x5A);
}

TEST_F(CellsTest, XorBarTwiceRestores) {
  set_attr(3, 4, 0x07);
  set_attr(4, 4, 0x0F);
  // The row comes first here, then the first and last column, whereas set_attr takes column before
  // row. 0x07 ^ 0x77 is 0x70 and 0x0F ^ 0x77 is 0x78.
  xor_bar(4, 3, 4, 0x77);
  EXPECT_EQ(s.attr(3, 4), 0x70);
  EXPECT_EQ(s.attr(4, 4), 0x78);
  EXPECT_EQ(s.attr(5, 4), 0x07);
  xor_bar(4, 3, 4, 0x77);
  EXPECT_EQ(s.attr(3, 4), 0x07);
  EXPECT_EQ(s.attr(4, 4), 0x0F);
  xor_bar(4, 5, 4, 0x77);  // first > last: nothing
  EXPECT_EQ(s.attr(4, 4), 0x0F);
  EXPECT_EQ(s.attr(5, 4), 0x07);
}

TEST_F(CellsTest, SaveAndRestoreCells) {
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 80; ++c) {
      // The largest value is 24 * 7 + 79 = 247, so the attribute never wraps in its byte.
      text_attr = static_cast<std::uint8_t>(r * 7 + c);
      put_char(static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(r),
               static_cast<std::uint8_t>('A' + (r + c) % 26));
    }
  // An image is two bytes, width and height, followed by a character and an attribute for each
  // cell.
  std::vector<std::uint8_t> whole(80 * 25 * 2 + 2);
  ASSERT_EQ(whole.size(), 4002u);
  save_cells(0, 0, 80, 25, whole.data());
  EXPECT_EQ(whole[0], 80);
  EXPECT_EQ(whole[1], 25);
  std::vector<std::uint8_t> before(pc::text_memory(), pc::text_memory() + 4000);
  std::vector<std::uint8_t> box(3 * 2 * 2 + 2);
  save_cells(10, 3, 3, 2, box.data());
  clear_screen();
  restore_cells(40, 20, box.data());  // somewhere else: the rectangle is copied there
  EXPECT_EQ(s.ch(40, 20), before[3 * 160 + 10 * 2]);
  // The box's last cell: column 40 + 2 and row 20 + 1 come from column 12, row 4; the + 1 picks
  // the attribute byte.
  EXPECT_EQ(s.attr(42, 21), before[4 * 160 + 12 * 2 + 1]);
  EXPECT_EQ(s.ch(43, 20), ' ');
  restore_cells(0, 0, whole.data());
  EXPECT_TRUE(std::equal(before.begin(), before.end(), pc::text_memory()));
  // With width 0 only the two header bytes have room here, and restoring such an image must change
  // nothing.
  std::uint8_t empty[2];
  save_cells(5, 5, 0, 3, empty);
  EXPECT_EQ(empty[0], 0);
  restore_cells(0, 0, empty);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), pc::text_memory()));
}

TEST_F(CellsTest, CursorAndTextMode) {
  set_cursor(1);
  EXPECT_EQ(s.machine.video().cursor_shape(), 0x0B0C);
  set_cursor(0);
  EXPECT_EQ(s.machine.video().cursor_shape(), 0x2000);
  EXPECT_FALSE(s.machine.video().cursor_visible());
  put_string(0, 0, "x");
  set_text_mode();
  EXPECT_EQ(s.row(0, 0, 1), " ");
  EXPECT_TRUE(s.machine.video().cursor_visible());
}

}  // namespace
