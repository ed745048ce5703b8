// The change tracker: from one look at the monitor to the next, whether it shows anything else,
// and exactly which text cells or lines of mode 0x13 (with which pixels) show something else.
#include "machine/change_tracker.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "machine/pc.h"
#include "tests/support/headless_session.h"
#include "tests/support/screen_writes.h"

namespace {

using machine::ChangeTracker;
using test::put_cell;
using test::set_dac;

// A line of mode 0x13 and the pixels [first, end) of it that changed.
struct Line {
  // The span is half open and covers the outermost changed pixels, so unchanged ones between them
  // count as well: pixels 3 and 300 of a line give [3, 301), a single pixel 7 gives [7, 8).
  int y, first, end;
  friend bool operator==(const Line&, const Line&) = default;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Line;
// without it a failure would show raw bytes.
void PrintTo(const Line& l, std::ostream* os) { *os << "line " << l.y << " [" << l.first << ", " << l.end << ")"; }

// The steps build on each other: each acts on the screen the earlier ones left, and its
// expectations are relative to the look just before it. Moving or inserting a step can therefore
// change what later steps must expect; the step on DAC register 5, for instance, relies on the two
// cells written in colour 5 before it.
struct Step {
  std::string what;
  std::function<void()> change;
  // Selects the blink phases. In this table blinking text is shown at frame 2 and blanked at 16
  // and 20, while the cursor shows at 32 and 33 and is off at 40 and 41.
  std::uint64_t frame;
  int cursor_col, cursor_row;
  // May be true with no cell or line listed: setting DAC register 200, which nothing on screen
  // uses, alters the look but no cell.
  bool changed;                            // the look shows something else
  // When set, cells and lines are ignored and the full list is generated instead.
  bool all;                                // every cell (or line) changed
  // Compared as a sequence, so it must run row by row: (79, 0) comes before (0, 24) even if the
  // step writes them the other way round.
  std::vector<std::pair<int, int>> cells;  // else the text cells that changed, (col, row)
  std::vector<Line> lines;                 // or the lines of mode 0x13
};

// The cells flagged changed, row by row; a cell's row is flagged with it.
std::vector<std::pair<int, int>> changed_cells(const ChangeTracker& t) {
  std::vector<std::pair<int, int>> out;
  for (int row = 0; row < 25; ++row) {
    for (int col = 0; col < 80; ++col) {
      if (!t.cell_changed(col, row)) continue;
      out.emplace_back(col, row);
      // Not fatal, so the scan goes on and the complete list still reaches the comparison.
      EXPECT_TRUE(t.row_changed(row)) << "row " << row;
    }
  }
  return out;
}

std::vector<Line> changed_lines(const ChangeTracker& t) {
  std::vector<Line> out;
  for (int y = 0; y < 200; ++y)
    if (!t.line(y).empty()) out.push_back({y, t.line(y).first, t.line(y).end});
  return out;
}

// Uses the same row-by-row order as changed_cells, since the two vectors are compared element by
// element.
std::vector<std::pair<int, int>> every_cell() {
  std::vector<std::pair<int, int>> out;
  for (int row = 0; row < 25; ++row)
    for (int col = 0; col < 80; ++col) out.emplace_back(col, row);
  return out;
}

std::vector<Line> every_line() {
  std::vector<Line> out;
  for (int y = 0; y < 200; ++y) out.push_back({y, 0, 320});
  return out;
}

TEST(ChangeTracker, FindsExactlyWhatTheMonitorShowsAnew) {
  test::HeadlessSession s;
  // Hides the cursor until the step that gives it a shape, so the cells expected before then come
  // from text, colour and blink alone.
  pc::set_cursor_shape(0x2000);
  // Only the top row of the glyph is set; the other 15 bytes are zero. The step that loads it
  // captures it by reference, so it must outlive the loop below. No cell shows 'Z', yet every cell
  // is expected to count as changed.
  const std::uint8_t glyph[16] = {0xFF};
  const std::vector<Step> steps = {
      {"the first look", [] { put_cell(3, 2, 'A', 0x1E); }, 0, 0, 0, true, true, {}, {}},
      {"nothing changed", [] {}, 1, 0, 0, false, false, {}, {}},
      {"a character", [] { put_cell(70, 5, 'x', 0x07); }, 1, 0, 0, true, false, {{70, 5}}, {}},
      {"two cells on two rows",
       [] { put_cell(0, 24, ' ', 0x40), put_cell(79, 0, 'y', 0x07); },
       1,
       0,
       0,
       true,
       false,
       {{79, 0}, {0, 24}},
       {}},
      {"two cells in colour 5, a letter and a background",
       [] { put_cell(29, 13, 'N', 0x05), put_cell(5, 6, ' ', 0x50); },
       1,
       0,
       0,
       true,
       false,
       {{5, 6}, {29, 13}},
       {}},
      {"the DAC register of colour 5", [] { set_dac(5, 10, 20, 30); }, 1, 0, 0, true, false, {{5, 6}, {29, 13}}, {}},
      // Colour 2 made the colour of 7: the cell looks the same in either.
      {"grey made of colour 2", [] { set_dac(2, 42, 42, 42); }, 1, 0, 0, true, false, {}, {}},
      {"another colour of the same grey", [] { put_cell(70, 5, 'x', 0x02); }, 1, 0, 0, true, false, {}, {}},
      {"the blink bit in the shown half", [] { put_cell(10, 8, 'B', 0x0F); }, 2, 0, 0, true, false, {{10, 8}}, {}},
      {"...set", [] { put_cell(10, 8, 'B', 0x8F); }, 2, 0, 0, true, false, {}, {}},
      {"the blink's blanked half", [] {}, 16, 0, 0, true, false, {{10, 8}}, {}},
      {"the blink's blanked half still", [] {}, 20, 0, 0, false, false, {}, {}},
      {"the cursor on", [] { pc::set_cursor_shape(0x0607); }, 32, 5, 3, true, true, {}, {}},
      {"the cursor moved", [] {}, 33, 5, 7, true, false, {{5, 3}, {5, 7}}, {}},
      {"the cursor's off half", [] {}, 40, 5, 7, true, false, {{5, 7}}, {}},
      {"the cursor moved in its off half", [] {}, 41, 6, 7, true, false, {}, {}},
      {"the cursor off the screen, at column 80", [] {}, 47, 80, 7, true, false, {}, {}},
      {"a glyph loaded", [&] { pc::load_user_font(glyph, 1, 'Z', 0, 16); }, 49, 80, 7, true, true, {}, {}},
      {"the DAC colour of nothing shown", [] { set_dac(200, 63, 0, 0); }, 49, 80, 7, true, false, {}, {}},
      {"mode 0x13", [] { pc::set_video_mode(0x13); }, 50, 0, 0, true, true, {}, {}},
      {"one pixel", [] { pc::frame_buffer()[150 * 320 + 7] = 9; }, 50, 0, 0, true, false, {}, {{150, 7, 8}}},
      {"two pixels of one line",
       [] { pc::frame_buffer()[20 * 320 + 3] = 9, pc::frame_buffer()[20 * 320 + 300] = 1; },
       50,
       0,
       0,
       true,
       false,
       {},
       {{20, 3, 301}}},
      {"text memory, not shown in mode 0x13", [] { pc::text_memory()[0] = 'Q'; }, 51, 0, 0, false, false, {}, {}},
      {"the DAC register of two pixels",
       [] { set_dac(9, 0, 0, 42); },
       51,
       0,
       0,
       true,
       false,
       {},
       {{20, 3, 4}, {150, 7, 8}}},
      // Register 9 now holds register 1's colour.
      {"another index of the same colour",
       [] { pc::frame_buffer()[150 * 320 + 7] = 1; },
       51,
       0,
       0,
       true,
       false,
       {},
       {}},
      {"the DAC colour of nothing shown in mode 0x13", [] { set_dac(201, 1, 2, 3); }, 52, 0, 0, true, false, {}, {}},
      {"back to text", [] { pc::set_video_mode(3); }, 53, 0, 0, true, true, {}, {}},
  };
  // One tracker serves all the steps, because its memory of the previous look is what is under
  // test. The first look has no predecessor, so everything counts as changed.
  ChangeTracker tracker;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    // Cursor position and frame come from the step and not from the running machine, which lets a
    // step pick an exact blink phase or put the cursor at column 80.
    const machine::MonitorState look =
        machine::monitor_state(s.machine.video(), step.cursor_col, step.cursor_row, step.frame);
    // The result says whether any cell or line needs redrawing, which is narrower than changed():
    // after "grey made of colour 2" changed() is true, but the list is empty and this is false.
    const bool any = tracker.update(look);
    EXPECT_EQ(tracker.changed(), step.changed);
    EXPECT_EQ(tracker.all(), step.all);
    EXPECT_TRUE(tracker.state() == look);
    if (look.graphics()) {
      const std::vector<Line> want = step.all ? every_line() : step.lines;
      EXPECT_EQ(changed_lines(tracker), want);
      EXPECT_EQ(any, !want.empty());
    } else {
      const std::vector<std::pair<int, int>> want = step.all ? every_cell() : step.cells;
      EXPECT_EQ(changed_cells(tracker), want);
      EXPECT_EQ(any, !want.empty());
    }
  }
}

}  // namespace
