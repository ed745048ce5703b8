// The live raster: after every update its picture is what render() gives for the same state,
// and the rows it reports changed are exactly the rows of the cells that changed.
#include "machine/live_raster.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/headless_session.h"
#include "tests/support/screen_writes.h"

namespace {

using machine::Image;
using machine::MonitorState;
using test::put_cell;
using test::set_dac;

// The pixel rows of text rows first..last.
std::vector<int> text_rows(int first, int last) {
  std::vector<int> rows;
  // Both ends are included: text row 5 alone gives pixel rows 80 to 95.
  for (int y = first * 16; y < (last + 1) * 16; ++y) rows.push_back(y);
  return rows;
}

// The result is compared element by element with rows collected from top to bottom, so the rows in
// a must lie above those in b.
std::vector<int> joined(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<int> all_rows(int height) {
  std::vector<int> rows;
  for (int y = 0; y < height; ++y) rows.push_back(y);
  return rows;
}

// One change to the screen, the look taken after it and what the raster must report. Steps build
// on the screen left by the ones before, so moving or removing one alters what later steps expect.
struct Step {
  std::string what;
  std::function<void()> change;
  // Passed straight to monitor_state, so a step picks its blink and cursor phase without moving
  // the machine's clock.
  std::uint64_t frame;
  int cursor_col, cursor_row;
  std::vector<int> rows;    // the pixel rows reported changed
  machine::PixelRect rect;  // the rectangle reported drawn anew
};

TEST(LiveRaster, DrawsAgainOnlyWhatChangedAndEqualsTheRaster) {
  test::HeadlessSession s;
  // The cursor starts hidden, so its phase adds no changed rows until a step gives it a visible
  // shape.
  pc::set_cursor_shape(0x2000);
  const std::uint8_t glyph[16] = {0x18, 0x3C, 0x66, 0xC3, 0xFF, 0xC3, 0xC3, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  const std::vector<Step> steps = {
      {"the first look", [] { put_cell(3, 2, 'A', 0x1E); }, 0, 0, 0, all_rows(400), machine::PixelRect{0, 0, 720, 400}},
      {"nothing changed", [] {}, 1, 0, 0, {}, machine::PixelRect{}},
      {"a character on row 5", [] { put_cell(70, 5, 0xC4, 0x07); }, 1, 0, 0, text_rows(5, 5),
       machine::PixelRect{630, 80, 9, 16}},
      {"an attribute on row 24", [] { put_cell(0, 24, ' ', 0x40); }, 1, 0, 0, text_rows(24, 24),
       machine::PixelRect{0, 384, 9, 16}},
      {"a character in colour 13 on row 13", [] { put_cell(29, 13, 'N', 0x0D); }, 1, 0, 0, text_rows(13, 13),
       machine::PixelRect{261, 208, 9, 16}},
      {"the DAC register of colour 13", [] { set_dac(61, 10, 20, 30); }, 1, 0, 0, text_rows(13, 13),
       machine::PixelRect{261, 208, 9, 16}},
      {"a blinking cell, shown", [] { put_cell(10, 8, 'B', 0x8F); }, 2, 0, 0, text_rows(8, 8),
       machine::PixelRect{90, 128, 9, 16}},
      {"the blink's off phase", [] {}, 16, 0, 0, text_rows(8, 8), machine::PixelRect{90, 128, 9, 16}},
      {"the blink's off phase still", [] {}, 20, 0, 0, {}, machine::PixelRect{}},
      {"the cursor shown on row 3", [] { pc::set_cursor_shape(0x0607); }, 32, 5, 3, all_rows(400),
       machine::PixelRect{0, 0, 720, 400}},
      {"the cursor moved to row 7", [] {}, 33, 5, 7, joined(text_rows(3, 3), text_rows(7, 7)),
       machine::PixelRect{45, 48, 9, 80}},
      {"a glyph loaded", [&] { pc::load_user_font(glyph, 1, 'Z', 0, 16); }, 33, 5, 7, all_rows(400),
       machine::PixelRect{0, 0, 720, 400}},
      {"mode 0x13", [] { pc::set_video_mode(0x13); }, 34, 0, 0, all_rows(200), machine::PixelRect{0, 0, 320, 200}},
      {"one pixel on line 150",
       [] { pc::frame_buffer()[150 * 320 + 7] = 9; },
       35,
       0,
       0,
       {150},
       machine::PixelRect{7, 150, 1, 1}},
      {"the DAC colour of nothing shown", [] { set_dac(200, 63, 0, 0); }, 36, 0, 0, {}, machine::PixelRect{}},
  };
  // One raster serves all the steps, because update() reports differences from the picture it drew
  // last. A fresh one per step would report every row, as the first look does.
  machine::LiveRaster raster;
  for (const Step& step : steps) {
    step.change();
    const MonitorState state = machine::monitor_state(s.machine.video(), step.cursor_col, step.cursor_row, step.frame);
    const bool any = raster.update(state);
    // The full render of the same state is the reference: a region that update() wrongly left
    // alone shows up as a difference in the pixels.
    const Image want = machine::render(state);
    ASSERT_EQ(raster.picture().width, want.width) << step.what;
    ASSERT_EQ(raster.picture().height, want.height) << step.what;
    EXPECT_TRUE(raster.picture().rgba == want.rgba) << step.what;
    // The flags per pixel row become a list of row numbers, which can be finer than the rectangle.
    // When the cursor moves from text row 3 to 7, the rows are 48-63 and 112-127, while the one
    // rectangle spans 48 to 127.
    std::vector<int> rows;
    for (std::size_t y = 0; y < raster.changed_rows().size(); ++y)
      if (raster.changed_rows()[y]) rows.push_back(static_cast<int>(y));
    EXPECT_EQ(rows, step.rows) << step.what;
    EXPECT_EQ(any, !step.rows.empty()) << step.what;
    const machine::PixelRect r = raster.changed_rect();
    EXPECT_EQ(r, step.rect) << step.what << ": " << r.x << "," << r.y << " " << r.w << "x" << r.h;
  }
}

}  // namespace
