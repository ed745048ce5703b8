// The terminal's size in cells and pixels, as far as it is believed.
//
// A terminal tells its pixels in two ways: the kernel's window size (TIOCGWINSZ, which whoever
// holds the terminal may set to anything) and the answers to CSI 16 t and CSI 14 t (which any
// bytes on the input can fake). Whatever the picture costs grows with these numbers, so only
// sizes a real screen has are believed: a cell of 2 to 256 pixels a side, a text area of at most
// 16384 pixels a side. A size past them is taken as not told, and the picture is then drawn at
// 1x at the top left, as for a terminal that tells none.
#pragma once

namespace hosts::terminal {

struct TerminalSize {
  int columns = 80;
  int rows = 25;
  int width_px = 0, height_px = 0;  // the text area in pixels; 0 where the terminal tells none
};

// The most cells a side that a window size is taken for: the kernel keeps whatever anyone sets
// (up to 65535), and each frame costs a cell of memory and work for every one of them.
inline constexpr int max_columns = 1024;
inline constexpr int max_rows = 1024;

// The window size the kernel keeps (ws_col, ws_row, ws_xpixel, ws_ypixel) as a TerminalSize: the
// default 80x25 where it has no cells; cells past the most taken as the most, and then its
// pixels, which no longer go with those cells, as not told.
TerminalSize terminal_size(int columns, int rows, int width_px, int height_px);

inline constexpr int min_cell_px = 2;
inline constexpr int max_cell_px = 256;
inline constexpr int max_area_px = 16384;

constexpr bool believable_cell(int width, int height) {
  return width >= min_cell_px && width <= max_cell_px && height >= min_cell_px && height <= max_cell_px;
}
constexpr bool believable_area(int width, int height) {
  return width > 0 && width <= max_area_px && height > 0 && height <= max_area_px;
}

// The terminal's size in cells, and its text area in pixels (0 where not known or not believed).
struct PixelGeometry {
  int columns = 80, rows = 25;
  int width_px = 0, height_px = 0;
  friend bool operator==(const PixelGeometry&, const PixelGeometry&) = default;
};

// The geometry the picture is laid out for: the window size's pixels where they are believed
// (and their cells are too), else the cell size the terminal told (cell_width, cell_height: 0
// where it told none) times the cells, where that is believed; else the pixels not known.
PixelGeometry pixel_geometry(const TerminalSize& size, int cell_width, int cell_height);

}  // namespace hosts::terminal
