// Which of the sizes a terminal tells are believed: the window size's cells (bounded) and pixels,
// else the cell size it answered, and only what a real screen has.
#include <gtest/gtest.h>

#include <climits>

#include "hosts/terminal/protocol/pixel_size.h"

namespace {

using namespace hosts::terminal;

// A told cell counts only when the window's own pixels fail, and a size with neither keeps its
// columns and rows but gets 0x0 pixels.
TEST(PixelSize, OnlyTheSizesOfRealScreensAreBelieved) {
  struct Case {
    const char* what;
    TerminalSize size;
    int cell_width, cell_height;  // told by CSI 16 t
    PixelGeometry want;
  };
  // The pixels need not divide evenly: xterm's 1564x901 over 260x69 cells is 6x13 a cell with 4
  // left over each way. A told cell is multiplied out, 80 * 9 by 25 * 18 giving 720x450, and the
  // product is bounded too: 1024 cells of 32 make 32768 a side, four times the area of
  // 16384x16384. With INT_MAX that product would not fit an int.
  const Case cases[] = {
      {"kitty's window size", {255, 73, 2295, 1314}, 9, 18, {255, 73, 2295, 1314}},
      {"xterm's, with its border", {260, 69, 1564, 901}, 0, 0, {260, 69, 1564, 901}},
      {"no pixels: the told cell", {80, 25, 0, 0}, 9, 18, {80, 25, 720, 450}},
      {"neither", {80, 25, 0, 0}, 0, 0, {80, 25, 0, 0}},
      {"the largest area", {1024, 512, 16384, 16384}, 0, 0, {1024, 512, 16384, 16384}},
      {"pixels past the largest area", {80, 25, 65535, 65535}, 0, 0, {80, 25, 0, 0}},
      {"pixels past it, a believable cell told", {80, 25, 65535, 65535}, 9, 18, {80, 25, 720, 450}},
      {"cells of a pixel", {1000, 1000, 1000, 1000}, 0, 0, {1000, 1000, 0, 0}},
      {"one pixel high", {80, 25, 720, 1}, 0, 0, {80, 25, 0, 0}},
      {"a told cell of 1000x2000", {80, 25, 0, 0}, 1000, 2000, {80, 25, 0, 0}},
      {"a told cell past any int", {80, 25, 0, 0}, INT_MAX, INT_MAX, {80, 25, 0, 0}},
      {"a negative told cell", {80, 25, 0, 0}, -9, -18, {80, 25, 0, 0}},
      {"a believable cell, too many of them", {1024, 1024, 0, 0}, 32, 32, {1024, 1024, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(pixel_geometry(c.size, c.cell_width, c.cell_height), c.want) << c.what;
}

TEST(PixelSize, TheWindowSizesCellsAreBoundedAndTheirPixelsThenDropped) {
  struct Case {
    int columns, rows, width_px, height_px;
    int want_columns, want_rows, want_width, want_height;
  };
  // The bounds themselves are still allowed and keep their pixels. One side cut is enough to drop
  // both pixel sizes: 8000 pixels told for 65535 columns, divided by max_columns, would give a
  // cell width the terminal never had.
  const Case cases[] = {
      {80, 25, 720, 400, 80, 25, 720, 400},
      {0, 0, 720, 400, 80, 25, 0, 0},  // no cells told: the default, no pixels
      {max_columns, max_rows, 8192, 16384, max_columns, max_rows, 8192, 16384},
      {65535, 65535, 65535, 65535, max_columns, max_rows, 0, 0},
      {65535, 25, 8000, 400, max_columns, 25, 0, 0},
  };
  for (const Case& c : cases) {
    const TerminalSize s = terminal_size(c.columns, c.rows, c.width_px, c.height_px);
    EXPECT_EQ(s.columns, c.want_columns) << c.columns << "x" << c.rows;
    EXPECT_EQ(s.rows, c.want_rows) << c.columns << "x" << c.rows;
    EXPECT_EQ(s.width_px, c.want_width) << c.columns << "x" << c.rows;
    EXPECT_EQ(s.height_px, c.want_height) << c.columns << "x" << c.rows;
  }
}

}  // namespace
