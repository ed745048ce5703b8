/*
 * Checks windows on the text screen by comparing all 80x25 cells, so that a stray change far from
 * the window fails a test as surely as a wrong cell inside it. The fixture paints a background,
 * keeps a copy, and each test opens a window over it. The expected screen is then built from that
 * copy with with_rect, and both sides are dumped as text. Deleting the window is a step under test
 * too: it must put back what the window covered. The last tests make allocation fail, and there
 * the screen must stay as it was.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "base/codepage.h"
#include "kit/cells.h"
#include "kit/windows.h"
#include "tests/kit/failing_new.h"
#include "tests/kit/screen.h"
#include "tests/support/headless_session.h"

namespace {

// googletest builds a new fixture for each test, so the session s exists before SetUp paints
// through pc::text_memory(). Tests that loop over cases may call SetUp again to start a case from
// a clean screen.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::paint_background();
    // An attribute none of the windows here is created with, so a cell coloured from text_attr
    // instead of the window's own attribute shows up.
    text_attr = 0x4C;
    // Must follow the painting: this copy is what later comparisons expect back.
    background = test::screen_cells();
  }

  // The background with the window's rectangle taken from the screen: equal to the screen when
  // nothing outside the window changed.
  test::Cells background_with(const Window& w) const {
    // Uses the window's own col, row, width and height, which are the clipped ones, so the copy
    // stays inside the 4000 bytes. It says nothing about the cells inside the window, which need
    // checks of their own.
    return test::with_rect(background, test::screen_cells(), w.col, w.row, w.width, w.height, w.col, w.row);
  }

  test::HeadlessSession s;
  test::Cells background{};
};

// The title starts two cells in, at column 12, after the corner and one frame cell. The frame,
// title and inside all carry 0x1F.
TEST_F(WindowTest, DrawsFrameTitleAndInsideInItsAttribute) {
  Window* w = new (std::nothrow) Window(10, 3, 20, 6, 0x1F, 2, "Tytuł"_cp);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->col, 10);
  EXPECT_EQ(w->row, 3);
  EXPECT_EQ(w->width, 20);
  EXPECT_EQ(w->height, 6);
  EXPECT_EQ(s.row(3, 10, 20), "╔═Tytuł════════════╗");
  for (int r = 4; r <= 7; ++r) EXPECT_EQ(s.row(r, 10, 20), "║                  ║") << r;
  EXPECT_EQ(s.row(8, 10, 20), "╚══════════════════╝");
  for (int r = 3; r <= 8; ++r)
    for (int c = 10; c <= 29; ++c) EXPECT_EQ(s.attr(c, r), 0x1F) << c << "," << r;
  EXPECT_EQ(test::dump(background_with(*w)), test::screen_dump());
  // Drawing in 0x1F must not leave the caller's text_attr changed.
  EXPECT_EQ(text_attr, 0x4C);
  delete w;
  EXPECT_EQ(test::dump(background), test::screen_dump());
}

// Width is cut to 80 - c and height to 25 - r when the window would pass the edge: at column 60 a
// width of 30 becomes 20, and at row 20 a height of 8 becomes 5. A window at (79, 24) shrinks to a
// single cell.
TEST_F(WindowTest, IsClippedToTheScreen) {
  struct Case {
    std::uint8_t c, r, w, h, want_w, want_h;
  };
  for (Case k : {Case{60, 2, 30, 5, 20, 5}, Case{10, 20, 10, 8, 10, 5}, Case{70, 15, 10, 10, 10, 10},
                 Case{50, 22, 40, 9, 30, 3}, Case{0, 0, 80, 25, 80, 25}, Case{79, 24, 5, 5, 1, 1}}) {
    SCOPED_TRACE(testing::Message() << int(k.c) << "," << int(k.r) << " " << int(k.w) << "x" << int(k.h));
    Window* w = new (std::nothrow) Window(k.c, k.r, k.w, k.h, 0x1F, 2, "");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->width, k.want_w);
    EXPECT_EQ(w->height, k.want_h);
    ASSERT_NE(w->saved, nullptr);
    // The saved image begins with its width and height, and these must be the clipped size, since
    // that is the area to restore.
    EXPECT_EQ(w->saved[0], k.want_w);
    EXPECT_EQ(w->saved[1], k.want_h);
    // The frame ends at the screen's edge and nothing runs on into the next row.
    EXPECT_EQ(s.ch(k.c + k.want_w - 1, k.r + k.want_h - 1), 0xBC);
    EXPECT_EQ(s.attr(k.c + k.want_w - 1, k.r + k.want_h - 1), 0x1F);
    EXPECT_EQ(test::dump(background_with(*w)), test::screen_dump());
    delete w;
    EXPECT_EQ(test::dump(background), test::screen_dump());
  }
}

// The window covers columns 20-49 and rows 5-14, and all the writes below land within it.
// Restoring therefore has to come from the saved image, whatever the cells hold by then.
TEST_F(WindowTest, DestroyingRestoresCellsRewrittenMeanwhile) {
  Window* w = new (std::nothrow) Window(20, 5, 30, 10, 0x70, 2, "Okno"_cp);
  ASSERT_NE(w, nullptr);
  text_attr = 0x0E;
  w->write_at(0, 0, "w środku"_cp);
  w->write_line('c', 4, "linia"_cp);
  put_string(20, 5, "na ramce"_cp);  // over the frame and the title
  fill_attrs(25, 8, 40, 12, 0x9A);   // recoloured inside
  set_char(49, 14, '#');             // the bottom-right corner
  delete w;
  EXPECT_EQ(test::dump(background), test::screen_dump());
}

// Inside cell (0, 0) is screen column 27, row 10, one past the frame each way, so (3, 2) is column
// 30, row 12. Only the written cells take text_attr; their neighbours keep the window's 0x0F.
TEST_F(WindowTest, WriteAtCountsFromTheTopLeftInsideCell) {
  Window* w = new (std::nothrow) Window(26, 9, 27, 6, 0x0F, 2, "");
  ASSERT_NE(w, nullptr);
  text_attr = 0x0E;
  w->write_at(0, 0, "ab");
  w->write_at(3, 2, "cd");
  EXPECT_EQ(s.row(10, 27, 3), "ab ");
  EXPECT_EQ(s.row(12, 27, 6), "   cd ");
  EXPECT_EQ(s.attr(27, 10), 0x0E);
  EXPECT_EQ(s.attr(31, 12), 0x0E);
  EXPECT_EQ(s.attr(29, 10), 0x0F);
  delete w;
}

// Centred text starts at 39 - (n - 1) / 2 in whole numbers, so an even length leans right: 2
// characters start at 39, 14 at 33, while 9 start at 35. The 25-character text fills the inside
// exactly. Alignment letters are case-sensitive, and an unknown one writes nothing.
TEST_F(WindowTest, WriteLineAlignsOnTheInsideLine) {
  struct Case {
    char align;
    std::uint8_t line;
    const char* text;
    int first;  // -1: nothing written
  };
  // A window at column 26, 27 wide: 'l' starts at 27, 'c' centres on 39, 'r' ends at 51.
  const Case cases[] = {
      {'c', 1, "Na pewno?", 35},
      {'c', 3, "TAK        NIE", 33},
      {'c', 0, "ab", 39},
      {'c', 2, "abc", 38},
      {'l', 0, "abc", 27},
      {'r', 2, "abc", 49},
      {'r', 3, "1234567890123456789012345", 27},
      {'x', 1, "abc", -1},
      {'L', 1, "abc", -1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.align << " \"" << k.text << "\"");
    Window* w = new (std::nothrow) Window(26, 9, 27, 6, 0x0F, 2, "");
    ASSERT_NE(w, nullptr);
    int screen_row = 9 + k.line + 1;
    std::string t = k.text;
    int first = k.first < 0 ? 0 : k.first, end = k.first < 0 ? 0 : k.first + int(t.size());
    // Read before the write, so that left + t + right is the row expected after it, frame
    // included.
    std::string before = s.row(screen_row), left = s.row(screen_row, 0, first),
                right = s.row(screen_row, end, 80 - end);
    text_attr = 0x0E;
    w->write_line(k.align, k.line, k.text);
    if (k.first < 0) {
      EXPECT_EQ(s.row(screen_row), before);
      for (int c = 26; c <= 52; ++c) EXPECT_EQ(s.attr(c, screen_row), 0x0F) << c;
    } else {
      EXPECT_EQ(s.row(screen_row), left + t + right);
      for (int c = 26; c <= 52; ++c) EXPECT_EQ(s.attr(c, screen_row), c >= first && c < end ? 0x0E : 0x0F) << c;
    }
    delete w;
    EXPECT_EQ(test::dump(background), test::screen_dump());
  }
}

// The title starts at column 22, so 8 characters reach column 29, the corner, and 12 reach column
// 33. The last four then lie outside the saved rectangle, and deleting the window does not remove
// them.
TEST_F(WindowTest, LongTitlesRunPastTheWindow) {
  struct Case {
    const char* title;
    const char* top_row;      // columns 20-35 while the window is open
    const char* left_behind;  // columns 30-35 after it is destroyed; "" for the background
  };
  // A window 10 wide at column 20: its top frame is columns 20-29.
  const Case cases[] = {
      {"", "╔════════╗", ""},
      {"ABCDEFG", "╔═ABCDEFG╗", ""},
      // width - 2 characters: the last one covers the top-right corner.
      {"ABCDEFGH", "╔═ABCDEFGH", ""},
      // Longer: what lies beyond the window keeps the title's characters in text_attr.
      {"ABCDEFGHIJKL", "╔═ABCDEFGHIJKL", "IJKL"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.title);
    // A long title from the case before stays on the screen, so the background is painted and
    // copied afresh.
    SetUp();
    Window* w = new (std::nothrow) Window(20, 5, 10, 4, 0x1F, 2, k.title);
    ASSERT_NE(w, nullptr);
    std::string top = k.top_row;
    // The frame characters take three bytes each in UTF-8 but one cell on the screen; the code
    // page 852 length gives the number of cells to read.
    EXPECT_EQ(s.row(5, 20, int(codepage::to_cp852(top)->size())), top);
    for (int c = 20; c <= 29; ++c) EXPECT_EQ(s.attr(c, 5), 0x1F) << c;
    delete w;
    std::string rest = k.left_behind;
    test::Cells want = background;
    for (int i = 0; i < int(rest.size()); ++i) {
      want[5 * 160 + (30 + i) * 2] = static_cast<std::uint8_t>(rest[i]);
      want[5 * 160 + (30 + i) * 2 + 1] = 0x4C;
    }
    EXPECT_EQ(test::dump(want), test::screen_dump());
  }
}

// A move carries the window's look, contents and all, to the new place and brings the old
// background back.
struct Move {
  bool by;   // move_by (offsets) or move_to (place)
  int a, b;  // place or offsets
  int want_c, want_r;
};

std::ostream& operator<<(std::ostream& out, const Move& m) {
  return out << (m.by ? "move_by(" : "move_to(") << m.a << "," << m.b << ")";
}

// Narrows to the parameter types of the two calls: signed bytes for offsets, unsigned for places.
// The values in the tables fit, so the casts change none of them.
void apply(Window& w, const Move& m) {
  if (m.by)
    w.move_by(static_cast<std::int8_t>(m.a), static_cast<std::int8_t>(m.b));
  else
    w.move_to(static_cast<std::uint8_t>(m.a), static_cast<std::uint8_t>(m.b));
}

// The furthest place for this size is column 80 - 10 = 70, row 25 - 4 = 21, and the nearest is (0,
// 0). In the last case 140 reads as -116 and so stops at column 0.
TEST_F(WindowTest, MovesStopAtTheEdges) {
  // A window 10 wide and 4 high at (40, 10).
  const Move cases[] = {
      {false, 75, 23, 70, 21},
      {false, 0, 0, 0, 0},
      {false, 70, 21, 70, 21},
      {false, 79, 0, 70, 0},
      {false, 30, 24, 30, 21},
      {false, 42, 11, 42, 11},
      {false, 40, 10, 40, 10},
      {true, -50, -20, 0, 0},
      {true, -40, -10, 0, 0},
      {true, -3, 2, 37, 12},
      {true, 35, 0, 70, 10},
      {true, 0, 14, 40, 21},
      {true, 1, -1, 41, 9},
      {true, 0, 0, 40, 10},
      // The new column is formed in 8 bits and read as signed: 40 + 100 = 140 reads as negative.
      {true, 100, 0, 0, 10},
  };
  for (const Move& m : cases) {
    SCOPED_TRACE(testing::Message() << m);
    SetUp();
    Window* w = new (std::nothrow) Window(40, 10, 10, 4, 0x1F, 2, "Ruch"_cp);
    ASSERT_NE(w, nullptr);
    text_attr = 0x0E;
    w->write_at(1, 1, "xyz");
    // Taken after the write, so the move has to carry "xyz" and its colour along with the frame.
    test::Cells look = test::screen_cells();
    apply(*w, m);
    EXPECT_EQ(w->col, m.want_c);
    EXPECT_EQ(w->row, m.want_r);
    EXPECT_EQ(test::dump(test::with_rect(background, look, 40, 10, 10, 4, m.want_c, m.want_r)), test::screen_dump());
    delete w;
    EXPECT_EQ(test::dump(background), test::screen_dump());
  }
}

// Each move starts where the one before ended, so an error in the saved background would be
// carried on and show at a later step. The 12x6 window stops at column 68, row 19.
TEST_F(WindowTest, AnyNumberOfMovesLeavesTheScreenAsItWas) {
  // Overlapping steps, jumps, edges, and writes between the moves.
  const Move moves[] = {
      {true, 1, 0, 13, 4},    {true, 0, 1, 13, 5},     {true, 2, 2, 15, 7},    {false, 16, 6, 16, 6},
      {true, -20, 0, 0, 6},   {false, 79, 24, 68, 19}, {true, -5, -3, 63, 16}, {false, 60, 15, 60, 15},
      {true, -1, -1, 59, 14}, {false, 0, 0, 0, 0},     {true, 3, 1, 3, 1},     {false, 12, 4, 12, 4},
  };
  Window* w = new (std::nothrow) Window(12, 4, 12, 6, 0x3F, 2, "Okno"_cp);
  ASSERT_NE(w, nullptr);
  int step = 0;
  for (const Move& m : moves) {
    SCOPED_TRACE(testing::Message() << "step " << step << " " << m);
    text_attr = static_cast<std::uint8_t>(0x30 + step);
    std::string label = "s" + std::to_string(step);
    // The inside is four lines high, so step % 4 stays within it, and the changing label and
    // colour give each step a look of its own.
    w->write_at(0, static_cast<std::uint8_t>(step % 4), label.c_str());
    test::Cells look = test::screen_cells();
    // Read before the move, which changes col and row; look still has the window at this old
    // place.
    int from_c = w->col, from_r = w->row;
    apply(*w, m);
    ASSERT_EQ(w->col, m.want_c);
    ASSERT_EQ(w->row, m.want_r);
    EXPECT_EQ(test::dump(test::with_rect(background, look, from_c, from_r, 12, 6, m.want_c, m.want_r)),
              test::screen_dump());
    ++step;
  }
  delete w;
  EXPECT_EQ(test::dump(background), test::screen_dump());
}

// With one allocation allowed, the object is created but its image is not, and saved is null. Such
// a window keeps its place and size but draws nothing, ignores writes and moves, and restores
// nothing when deleted.
TEST_F(WindowTest, WithoutItsImageAWindowLeavesTheScreenAlone) {
  Window* w;
  {
    test::FailingNew only_the_object(1);
    w = new (std::nothrow) Window(10, 5, 20, 6, 0x1F, 2, "Tytuł"_cp);
  }
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->saved, nullptr);
  EXPECT_EQ(w->col, 10);
  EXPECT_EQ(w->width, 20);
  EXPECT_EQ(test::dump(background), test::screen_dump());
  w->write_at(0, 0, "abc");
  w->write_line('c', 1, "abc");
  w->move_to(40, 12);
  w->move_by(-3, 2);
  EXPECT_EQ(w->col, 10);
  EXPECT_EQ(w->row, 5);
  EXPECT_EQ(test::dump(background), test::screen_dump());
  delete w;
  EXPECT_EQ(test::dump(background), test::screen_dump());
}

TEST_F(WindowTest, WithoutItsStorageThereIsNoWindow) {
  test::FailingNew nothing(0);
  // With std::nothrow a failed allocation gives null instead of throwing, and the constructor does
  // not run.
  Window* w = new (std::nothrow) Window(10, 5, 20, 6, 0x1F, 2, "Tytuł"_cp);
  EXPECT_EQ(w, nullptr);
  EXPECT_EQ(test::dump(background), test::screen_dump());
}

// A move needs memory for an image of the window. When that fails, neither the position nor the
// screen may change, and the saved background must remain good for a later move.
TEST_F(WindowTest, AMoveWithoutItsTemporaryImageLeavesTheWindowWhereItWas) {
  Window* w = new (std::nothrow) Window(10, 5, 20, 6, 0x1F, 2, "Tytuł"_cp);
  ASSERT_NE(w, nullptr);
  test::Cells look = test::screen_cells();
  {
    test::FailingNew no_temporary(0);
    w->move_to(40, 12);
    w->move_by(5, 5);
  }
  EXPECT_EQ(w->col, 10);
  EXPECT_EQ(w->row, 5);
  EXPECT_EQ(test::dump(look), test::screen_dump());
  // Once memory is there again the window moves and still puts the right background back.
  w->move_to(40, 12);
  EXPECT_EQ(test::dump(test::with_rect(background, look, 10, 5, 20, 6, 40, 12)), test::screen_dump());
  delete w;
  EXPECT_EQ(test::dump(background), test::screen_dump());
}

}  // namespace
