// The raster mode's output: where the picture goes for a terminal's size, and that a present
// sends the rows that changed and no others.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <string>
#include <vector>

#include "hosts/terminal/pictures/picture_renderer.h"
#include "machine/raster.h"
#include "tests/support/headless_session.h"

namespace {

using namespace hosts::terminal;

int count(const std::string& s, const std::string& what) {
  int n = 0;
  for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
  return n;
}

std::string joined(const std::vector<std::string>& pieces) {
  std::string all;
  for (const std::string& p : pieces) all += p;
  return all;
}

TEST(PictureLayout, CentredAtTheLargestWholeScaleAndForSixelOnACellOffTheLastRow) {
  struct Case {
    const char* what;
    GraphicsMode mode;
    int w, h;
    PixelGeometry g;
    PictureLayout want;
  };
  const Case cases[] = {
      {"kitty 1x", GraphicsMode::kitty, 720, 400, {111, 33, 999, 594}, {1, 139, 97, 9, 18}},
      {"kitty 2x", GraphicsMode::kitty, 720, 400, {200, 50, 1600, 900}, {2, 80, 50, 8, 18}},
      {"kitty mode 13 2x", GraphicsMode::kitty, 320, 200, {111, 33, 999, 594}, {2, 179, 97, 9, 18}},
      {"sixel on cells", GraphicsMode::sixel, 720, 400, {130, 36, 780, 468}, {1, 30, 26, 6, 13}},
      // 36 rows of 13: 35 usable, 455 pixels; (455 - 400) / 2 = 27, down to the cell at 26.
      {"sixel too small for 2x", GraphicsMode::sixel, 320, 200, {130, 36, 780, 468}, {2, 66, 26, 6, 13}},
      {"size not known", GraphicsMode::kitty, 720, 400, {80, 25, 0, 0}, {1, 0, 0, 0, 0}},
      {"smaller than the picture", GraphicsMode::kitty, 720, 400, {80, 25, 640, 400}, {1, 0, 0, 8, 16}},
  };
  for (const Case& c : cases) {
    const PictureLayout l = layout_picture(c.mode, c.w, c.h, c.g);
    EXPECT_EQ(l.scale, c.want.scale) << c.what;
    EXPECT_EQ(l.x, c.want.x) << c.what;
    EXPECT_EQ(l.y, c.want.y) << c.what;
    EXPECT_EQ(l.cell_width, c.want.cell_width) << c.what;
    EXPECT_EQ(l.cell_height, c.want.cell_height) << c.what;
  }
}

class PictureRendererTest : public ::testing::Test {
 protected:
  machine::MonitorState state() { return machine::monitor_state(s.machine.video(), 0, 0, 0); }
  void put(int col, int row, std::uint8_t ch) { s.machine.video().text_memory()[row * 160 + col * 2] = ch; }
  test::HeadlessSession s;
};

TEST_F(PictureRendererTest, KittySendsTheBandsThatChangedUnderTheirIds) {
  PictureRenderer r(GraphicsMode::kitty);
  const PixelGeometry g{111, 33, 999, 594};
  const std::string first = joined(r.render(state(), g));
  EXPECT_EQ(first.rfind("\x1b[0m\x1b[2J" + std::string(kitty_delete_all), 0), 0u) << "cleared first";
  for (int b = 0; b < kitty_bands; ++b)
    EXPECT_EQ(count(first, "i=" + std::to_string(kitty_band_id(b)) + ","), 1) << "band " << b;
  EXPECT_TRUE(r.render(state(), g).empty()) << "nothing changed, nothing sent";

  put(5, 10, 'A');
  const std::string one = joined(r.render(state(), g));
  EXPECT_EQ(count(one, "a=T"), 1);
  // The band shown deleted with its data, then sent again, in one piece.
  EXPECT_EQ(one.find(kitty_delete(kitty_band_id(10))), 0u) << one.substr(0, 40);
  EXPECT_EQ(count(one, "a=d"), 1);
  EXPECT_EQ(count(one, "i=" + std::to_string(kitty_band_id(10)) + ","), 2);
  EXPECT_EQ(one.find("\x1b[2J"), std::string::npos) << "no clear for a change";
  // Band 10 starts 97 + 160 pixels down: cell row 14 (from 0), 5 pixels into it; 139 pixels in:
  // column 15, 4 pixels into it.
  EXPECT_NE(one.find("\x1b[15;16H"), std::string::npos) << one.substr(0, 40);
  EXPECT_NE(one.find("X=4,Y=5"), std::string::npos);

  // A new size: everything again, from a cleared screen.
  const std::string resized = joined(r.render(state(), PixelGeometry{200, 50, 1600, 900}));
  EXPECT_EQ(count(resized, "\x1b[2J"), 1);
  EXPECT_EQ(count(resized, "a=T"), kitty_bands);
}

TEST_F(PictureRendererTest, SixelSendsTheCellRowsThatHoldChangedPixels) {
  PictureRenderer r(GraphicsMode::sixel, 1024);
  const PixelGeometry g{130, 36, 780, 468};
  const std::string first = joined(r.render(state(), g));
  EXPECT_NE(first.find("\x1b[?80l"), std::string::npos) << "sixel scrolling on, so images go at the cursor";
  // 400 rows from cell row 2: 31 images, the last one 10 rows high.
  EXPECT_EQ(count(first, "\x1bP9;1;0q"), 31);
  EXPECT_NE(first.find("\"1;1;720;10#"), std::string::npos);
  EXPECT_TRUE(r.render(state(), g).empty());

  put(0, 10, 'A');  // pixel rows 160-175: cell rows 12 and 13 of the picture (156-168, 169-181)
  const std::string one = joined(r.render(state(), g));
  EXPECT_EQ(count(one, "\x1bP9;1;0q"), 2);
  EXPECT_NE(one.find("\x1b[15;6H\x1bP"), std::string::npos);
  EXPECT_NE(one.find("\x1b[16;6H\x1bP"), std::string::npos);
}

// The cell rows (from 1, as the cursor moves name them) that the sixel images of a render start on.
std::set<int> sixel_rows(const std::vector<std::string>& pieces) {
  std::set<int> rows;
  const std::string all = joined(pieces);
  for (std::size_t at = all.find("H\x1bP"); at != std::string::npos; at = all.find("H\x1bP", at + 1)) {
    // ESC [ row ; column H, either number left out for 1.
    const std::size_t csi = all.rfind("\x1b[", at) + 2;
    const std::string row = all.substr(csi, std::min(all.find(';', csi), at) - csi);
    rows.insert(row.empty() ? 1 : std::stoi(row));
  }
  return rows;
}

// Mode 0x13 at 4x in cells 15 pixels high: a picture row is 4 rows of the enlarged picture and a
// cell row 15, so some picture rows lie across two cell rows, and a change there must send both.
TEST_F(PictureRendererTest, SixelAtFourTimesSendsEveryCellRowAChangedPixelRowTouches) {
  s.machine.video().set_mode(0x13);
  PictureRenderer r(GraphicsMode::sixel, 256);
  const PixelGeometry g{160, 56, 1280, 840};  // cells of 8x15; 55 rows usable, 825 pixels: 4x
  ASSERT_FALSE(r.render(state(), g).empty());
  ASSERT_EQ(r.layout().scale, 4);
  ASSERT_EQ(r.layout().y, 0);
  struct Case {
    int picture_row;
    std::set<int> cell_rows;  // from 1
  };
  const Case cases[] = {
      {0, {1}},      // enlarged rows 0-3
      {3, {1, 2}},   // 12-15: the first cell row ends at 14
      {4, {2}},      // 16-19
      {7, {2, 3}},   // 28-31: the second ends at 29
      {11, {3, 4}},  // 44-47: the third ends at 44
      {14, {4}},     // 56-59: inside the fourth, 45-59
      {199, {54}},   // 796-799: the last cell row, 795-799
  };
  std::uint8_t* frame = s.machine.video().frame_buffer();
  for (const Case& c : cases) {
    frame[c.picture_row * 320 + 100] = 15;
    EXPECT_EQ(sixel_rows(r.render(state(), g)), c.cell_rows) << "picture row " << c.picture_row;
    frame[c.picture_row * 320 + 100] = 0;
    r.render(state(), g);
  }
}

// Sizes anyone can make a terminal tell (a faked answer, a window size set by hand) cost no more
// than the largest scale: the scale is bounded, and a size no screen has is not believed.
TEST_F(PictureRendererTest, UntrustedSizesCostNoMoreThanTheLargestScale) {
  struct Case {
    const char* what;
    PixelGeometry g;
    bool placed;  // the size believed
  };
  const Case cases[] = {
      {"a told cell of 1000x2000", {80, 25, 80 * 1000, 25 * 2000}, false},
      {"a told cell of 99999999", {80, 25, INT_MAX, INT_MAX}, false},
      {"a window of 65535x65535 pixels", {80, 25, 65535, 65535}, false},
      {"and as many cells", {65535, 65535, 65535, 65535}, false},
      {"negative pixels", {80, 25, -720, -400}, false},
      {"the largest area believed", {2048, 1024, 16384, 16384}, true},
  };
  for (const GraphicsMode mode : {GraphicsMode::kitty, GraphicsMode::sixel})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(graphics_mode_name(mode)) + ": " + c.what);
      PictureRenderer r(mode, 256);
      std::size_t bytes = 0;
      for (const std::string& piece : r.render(state(), c.g)) bytes += piece.size();
      EXPECT_EQ(r.layout().cell_width > 0, c.placed);
      EXPECT_LE(r.layout().scale, max_picture_scale);
      if (c.placed) {
        EXPECT_EQ(r.layout().scale, max_picture_scale);
      }
      // The whole 720x400 picture at 8x as sixel is about 20 MB; unplaced, at 1x.
      EXPECT_LT(bytes, std::size_t{(c.placed ? 24u : 1u) << 20});
    }
}

TEST_F(PictureRendererTest, WithoutThePixelSizeOneImageAtTheTopLeft) {
  PictureRenderer kitty(GraphicsMode::kitty), sixel(GraphicsMode::sixel);
  const PixelGeometry g{80, 25, 0, 0};
  const std::string k = joined(kitty.render(state(), g));
  EXPECT_EQ(count(k, "a=T"), 1);
  EXPECT_NE(k.find("s=720,v=400"), std::string::npos);
  const std::string x = joined(sixel.render(state(), g));
  EXPECT_EQ(count(x, "\x1bP9;1;0q"), 1);
  put(0, 3, 'A');
  // Down to the last changed row.
  EXPECT_NE(joined(sixel.render(state(), g)).find("\"1;1;720;64#"), std::string::npos);
}

}  // namespace
