// Where the raster mode's images land, read back on a canvas that draws them as the terminals do
// (picture_canvas.h): at every whole scale and the cell sizes of common fonts, every pixel row of
// the picture drawn once, none skipped or drawn over, nothing beside it, the picture centred;
// each sixel image on a cell row of its own and no wider than xterm draws, each kitty band at its
// cell and pixel offset; a change drawn again in place, and a resize across scales drawn whole
// from a cleared screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "hosts/terminal/pictures/picture_renderer.h"
#include "machine/raster.h"
#include "tests/hosts/terminal/pictures/picture_canvas.h"
#include "tests/support/headless_session.h"

namespace {

using namespace hosts::terminal;
using machine::Image;
using test::PictureCanvas;

std::string joined(const std::vector<std::string>& pieces) {
  std::string all;
  for (const std::string& p : pieces) all += p;
  return all;
}

int channel_off(const std::uint8_t* a, const std::uint8_t* b) {
  int worst = 0;
  for (int k = 0; k < 3; ++k) worst = std::max(worst, std::abs(a[k] - b[k]));
  return worst;
}

// Pixels of `shown` that are not `picture` enlarged `scale` times at (x, y) (more than
// `tolerance` levels off a channel), or not the canvas's background around it.
long wrong_pixels(const Image& shown, const Image& picture, int scale, int x0, int y0, int tolerance) {
  long wrong = 0;
  const std::uint8_t background[3] = {PictureCanvas::background >> 16 & 0xFF, PictureCanvas::background >> 8 & 0xFF,
                                      PictureCanvas::background & 0xFF};
  for (int y = 0; y < shown.height; ++y)
    for (int x = 0; x < shown.width; ++x) {
      const std::uint8_t* got = &shown.rgba[(static_cast<std::size_t>(y) * shown.width + x) * 4];
      const int px = x - x0, py = y - y0;
      if (px >= 0 && py >= 0 && px < picture.width * scale && py < picture.height * scale) {
        const std::uint8_t* want =
            &picture.rgba[(static_cast<std::size_t>(py / scale) * picture.width + px / scale) * 4];
        wrong += channel_off(got, want) > tolerance;
      } else {
        wrong += channel_off(got, background) != 0;
      }
    }
  return wrong;
}

struct CellSize {
  int width, height;
};

class PicturePlacementTest : public ::testing::Test {
 protected:
  machine::MonitorState state() { return machine::monitor_state(s.machine.video(), 0, 0, 0); }

  // Cells of different characters and colours, so that rows of pixels differ, and two rows of
  // blanks in one colour (as a title bar), whose images are small.
  void fill_text() {
    std::uint8_t* text = s.machine.video().text_memory();
    for (int row = 0; row < 25; ++row)
      for (int col = 0; col < 80; ++col) {
        const bool bar = row == 0 || row == 20;
        text[row * 160 + col * 2] = bar ? ' ' : static_cast<std::uint8_t>(0x21 + (col * 7 + row * 13) % 200);
        text[row * 160 + col * 2 + 1] = bar ? 0x1E : static_cast<std::uint8_t>((col + row * 3) % 0x80 | 0x01);
      }
  }
  void fill_mode_13() {
    s.machine.video().set_mode(0x13);
    std::uint8_t* fb = s.machine.video().frame_buffer();
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 320; ++x)
        fb[y * 320 + x] = static_cast<std::uint8_t>((x / 3 + y * 5) % 16);  // the colours a mode set gives
  }

  test::HeadlessSession s;
};

TEST_F(PicturePlacementTest, EveryRowOnceInItsPlaceAtEveryWholeScaleAndCellSize) {
  const CellSize cells[] = {{6, 13}, {7, 14}, {9, 18}, {10, 20}};
  for (const bool mode_13 : {false, true}) {
    if (mode_13)
      fill_mode_13();
    else
      fill_text();
    for (const GraphicsMode mode : {GraphicsMode::kitty, GraphicsMode::sixel})
      for (const CellSize cell : cells)
        for (int scale = 1; scale <= 3; ++scale) {
          const int pw = mode_13 ? 320 : 720, ph = mode_13 ? 200 : 400;
          // A few cells over the picture at this scale (short of the next), odd margins; sixel
          // keeps off the last row.
          const int columns = (pw * scale + 3 * cell.width + 5) / cell.width;
          const int rows = (ph * scale + 2 * cell.height + 7) / cell.height + (mode == GraphicsMode::sixel);
          SCOPED_TRACE(std::string(graphics_mode_name(mode)) + (mode_13 ? " mode 13 " : " text ") +
                       std::to_string(cell.width) + "x" + std::to_string(cell.height) + " cells at " +
                       std::to_string(scale) + "x");
          PictureRenderer r(mode, 256);
          const PixelGeometry g{columns, rows, columns * cell.width, rows * cell.height};
          PictureCanvas canvas(columns, rows, cell.width, cell.height);
          canvas.feed(joined(r.render(state(), g)));
          const PictureLayout& l = r.layout();
          ASSERT_EQ(l.scale, scale);
          const int tolerance = mode == GraphicsMode::sixel ? 1 : 0;  // sixel colours are whole percents
          EXPECT_EQ(wrong_pixels(canvas.shown(), r.picture(), scale, l.x, l.y, tolerance), 0);
          EXPECT_EQ(canvas.overdrawn(), 0);

          // Centred: to the pixel for kitty, to the cell for sixel (in all rows but the last).
          const int usable_height = (rows - (mode == GraphicsMode::sixel)) * cell.height;
          const int left = l.x, right = columns * cell.width - l.x - pw * scale;
          const int top = l.y, bottom = usable_height - l.y - ph * scale;
          const int slack_x = mode == GraphicsMode::kitty ? 1 : 2 * cell.width;
          const int slack_y = mode == GraphicsMode::kitty ? 1 : 2 * cell.height;
          EXPECT_GE(right, 0);
          EXPECT_GE(bottom, 0);
          EXPECT_LE(std::abs(left - right), slack_x) << left << " left, " << right << " right";
          EXPECT_LE(std::abs(top - bottom), slack_y) << top << " above, " << bottom << " below";

          const int bands = mode == GraphicsMode::kitty ? kitty_bands : 0;
          if (mode == GraphicsMode::kitty) {
            ASSERT_EQ(static_cast<int>(canvas.drawn().size()), bands);
          }
          for (std::size_t k = 0; k < canvas.drawn().size(); ++k) {
            const PictureCanvas::Drawn& d = canvas.drawn()[k];
            if (mode == GraphicsMode::kitty) {
              // Band k at its own rows: the cursor's cell and the offset into it.
              const int band_rows = ph / kitty_bands * scale;
              EXPECT_EQ(d.y, l.y + static_cast<int>(k) * band_rows) << "band " << k;
              EXPECT_EQ(d.height, band_rows) << "band " << k;
              EXPECT_EQ(d.x, l.x);
              EXPECT_EQ(d.width, pw * scale);
              EXPECT_LT(d.x_offset, cell.width);
              EXPECT_LT(d.y_offset, cell.height);
            } else {
              // A cell row high (the last may be less), no wider than xterm draws, off the last row.
              const bool last = d.y + d.height == l.y + ph * scale;
              EXPECT_TRUE(d.height == cell.height || (last && d.height < cell.height)) << d.height << " at " << d.y;
              EXPECT_LE(d.width, PictureCanvas::largest_sixel);
              EXPECT_LE(d.y + cell.height, usable_height);
            }
          }

          // A change is drawn again where it was, over nothing else.
          if (mode_13) {
            s.machine.video().frame_buffer()[100 * 320 + 7] ^= 0x01;
          } else {
            s.machine.video().text_memory()[10 * 160 + 5 * 2] = 'A';
            s.machine.video().text_memory()[24 * 160 + 79 * 2] = 'Z';
          }
          canvas.feed(joined(r.render(state(), g)));
          EXPECT_FALSE(canvas.cleared()) << "a change clears nothing";
          EXPECT_EQ(canvas.replaced(), 0) << "a band sent again replaces no image undeleted";
          EXPECT_EQ(wrong_pixels(canvas.shown(), r.picture(), scale, l.x, l.y, tolerance), 0);
          EXPECT_EQ(canvas.overdrawn(), 0);
          EXPECT_FALSE(canvas.drawn().empty());
          for (const PictureCanvas::Drawn& d : canvas.drawn()) {
            // Within a cell row (sixel) or a band (kitty) of the changed rows of the picture.
            const int reach = mode == GraphicsMode::kitty ? ph / kitty_bands * scale : cell.height;
            auto near = [&](int first, int end) {
              return d.y < l.y + end * scale + reach && d.y + d.height > l.y + first * scale - reach;
            };
            EXPECT_TRUE(mode_13 ? near(100, 101) : near(160, 176) || near(384, 400)) << "drawn at " << d.y;
          }
          if (mode_13)
            s.machine.video().frame_buffer()[100 * 320 + 7] ^= 0x01;
          else
            fill_text();
        }
  }
}

TEST_F(PicturePlacementTest, AResizeAcrossScalesIsDrawnWholeFromAClearedScreen) {
  fill_text();
  for (const GraphicsMode mode : {GraphicsMode::kitty, GraphicsMode::sixel}) {
    SCOPED_TRACE(graphics_mode_name(mode));
    const CellSize cell = mode == GraphicsMode::kitty ? CellSize{9, 18} : CellSize{6, 13};
    // The windows of the terminal tests at 1x and 2x.
    const PixelGeometry one =
        mode == GraphicsMode::kitty ? PixelGeometry{122, 38, 1098, 684} : PixelGeometry{130, 36, 780, 468};
    const PixelGeometry two =
        mode == GraphicsMode::kitty ? PixelGeometry{173, 50, 1557, 900} : PixelGeometry{260, 69, 1560, 897};
    PictureRenderer r(mode, 256);
    PictureCanvas canvas(one.columns, one.rows, cell.width, cell.height);
    const int tolerance = mode == GraphicsMode::sixel ? 1 : 0;
    struct Step {
      PixelGeometry g;
      int scale;
    };
    for (const Step& step : {Step{one, 1}, Step{two, 2}, Step{one, 1}}) {
      SCOPED_TRACE(std::to_string(step.scale) + "x");
      canvas.resize(step.g.columns, step.g.rows);  // what was shown stays where it was
      canvas.feed(joined(r.render(state(), step.g)));
      EXPECT_TRUE(canvas.cleared());
      ASSERT_EQ(r.layout().scale, step.scale);
      // Nothing of the picture before is left: no image, no cells.
      EXPECT_EQ(wrong_pixels(canvas.shown(), r.picture(), step.scale, r.layout().x, r.layout().y, tolerance), 0);
      EXPECT_EQ(canvas.overdrawn(), 0);
    }
  }
}

}  // namespace
