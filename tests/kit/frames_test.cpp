/*
 * Checks which cells draw_frame and draw_box write, and with which characters and attributes. The
 * fixture paints the whole screen with grey dots and sets a different text_attr, so a cell that
 * was drawn, blanked or left alone can be told apart when the tests read it back. Tests that draw
 * several shapes in the same area repaint between them where leftovers would matter.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kit/cells.h"
#include "kit/windows.h"
#include "tests/kit/screen.h"
#include "tests/support/headless_session.h"

namespace {

class Frames : public ::testing::Test {
 protected:
  // Runs before each test, and is also called by hand inside loops to wipe the previous shape.
  void SetUp() override {
    // Dots in grey, so that what a frame leaves alone and what a box blanks both show.
    fill_chars(0, 0, 79, 24, '.');
    fill_attrs(0, 0, 79, 24, 0x07);
    text_attr = 0x1E;
  }

  // Every cell outside the rectangle is still a grey dot.
  void expect_outside_untouched(int x1, int y1, int x2, int y2) {
    for (int r = 0; r < 25; ++r)
      for (int c = 0; c < 80; ++c) {
        // Both corners are inclusive and belong to the shape.
        if (c >= x1 && c <= x2 && r >= y1 && r <= y2) continue;
        // A failed ASSERT leaves only this helper, at the first wrong cell; the calling test goes
        // on.
        ASSERT_EQ(s.ch(c, r), '.') << c << "," << r;
        ASSERT_EQ(s.attr(c, r), 0x07) << c << "," << r;
      }
  }

  // As a member it is built before SetUp runs, so the fills there already have a screen.
  test::HeadlessSession s;
};

TEST_F(Frames, EachStyleHasItsSixCharacters) {
  struct Case {
    std::uint8_t style, top_left, bottom_left, top_right, bottom_right, vertical, horizontal;
  };
  for (Case k : {Case{1, 0xDA, 0xC0, 0xBF, 0xD9, 0xB3, 0xC4}, Case{2, 0xC9, 0xC8, 0xBB, 0xBC, 0xBA, 0xCD},
                 Case{3, 0xD5, 0xD4, 0xB8, 0xBE, 0xB3, 0xCD}, Case{4, 0xD6, 0xD3, 0xB7, 0xBD, 0xBA, 0xC4},
                 Case{5, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB}}) {
    SCOPED_TRACE(int(k.style));
    // No repaint is needed between styles: each frame covers the same border cells, and the inside
    // must stay dots.
    draw_frame(10, 3, 13, 5, k.style);
    const std::uint8_t want[3][4] = {{k.top_left, k.horizontal, k.horizontal, k.top_right},
                                     {k.vertical, '.', '.', k.vertical},
                                     {k.bottom_left, k.horizontal, k.horizontal, k.bottom_right}};
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 4; ++c) EXPECT_EQ(s.ch(10 + c, 3 + r), want[r][c]) << c << "," << r;
  }
}

TEST_F(Frames, FrameDrawsTheBorderInTextAttrAndLeavesTheInside) {
  draw_frame(2, 1, 9, 4, 2);
  EXPECT_EQ(s.row(1, 2, 8), "╔══════╗");
  EXPECT_EQ(s.row(2, 2, 8), "║......║");
  EXPECT_EQ(s.row(3, 2, 8), "║......║");
  EXPECT_EQ(s.row(4, 2, 8), "╚══════╝");
  for (int r = 1; r <= 4; ++r)
    for (int c = 2; c <= 9; ++c) {
      bool border = r == 1 || r == 4 || c == 2 || c == 9;
      EXPECT_EQ(s.attr(c, r), border ? 0x1E : 0x07) << c << "," << r;
    }
  expect_outside_untouched(2, 1, 9, 4);
  EXPECT_EQ(text_attr, 0x1E);
}

TEST_F(Frames, BoxBlanksItsInsideInTextAttr) {
  struct Case {
    int x1, y1, x2, y2;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {2, 1, 9, 4, {"╔══════╗", "║      ║", "║      ║", "╚══════╝"}},
      {40, 10, 42, 12, {"╔═╗", "║ ║", "╚═╝"}},
      // Boxes without inside are their frame alone.
      {5, 5, 6, 6, {"╔╗", "╚╝"}},
      {5, 5, 10, 6, {"╔════╗", "╚════╝"}},
      {5, 5, 6, 8, {"╔╗", "║║", "║║", "╚╝"}},
      // Against the bottom-right corner of the screen.
      {76, 22, 79, 24, {"╔══╗", "║  ║", "╚══╝"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.x1 << "," << k.y1 << "-" << k.x2 << "," << k.y2);
    // The boxes at 5,5 overlap, so without a repaint the cells of an earlier one would fail the
    // outside check.
    SetUp();
    draw_box(static_cast<std::uint8_t>(k.x1), static_cast<std::uint8_t>(k.y1), static_cast<std::uint8_t>(k.x2),
             static_cast<std::uint8_t>(k.y2), 2);
    for (int i = 0; i < static_cast<int>(k.rows.size()); ++i)
      EXPECT_EQ(s.row(k.y1 + i, k.x1, k.x2 - k.x1 + 1), k.rows[i]);
    // Unlike a frame, a box colours its inside too, so no cell is exempt.
    for (int r = k.y1; r <= k.y2; ++r)
      for (int c = k.x1; c <= k.x2; ++c) EXPECT_EQ(s.attr(c, r), 0x1E) << c << "," << r;
    expect_outside_untouched(k.x1, k.y1, k.x2, k.y2);
  }
}

TEST_F(Frames, TwoByTwoFrameIsItsFourCorners) {
  for (std::uint8_t style : {1, 2, 3, 4, 5}) {
    SCOPED_TRACE(int(style));
    SetUp();
    // Between the corners lie columns 31 to 30 and rows 8 to 7, both empty ranges, so no edge
    // character may appear.
    draw_frame(30, 7, 31, 8, style);
    // Styles count from 1 but the table from 0. Its entries run down the left side, then down the
    // right.
    const std::uint8_t* e = frame_styles[style - 1];
    EXPECT_EQ(s.ch(30, 7), e[0]);
    EXPECT_EQ(s.ch(30, 8), e[1]);
    EXPECT_EQ(s.ch(31, 7), e[2]);
    EXPECT_EQ(s.ch(31, 8), e[3]);
    expect_outside_untouched(30, 7, 31, 8);
  }
}

}  // namespace
