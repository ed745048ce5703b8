/*
 * Turns reported sizes into bounded ones in two steps: terminal_size limits the kernel's cell
 * counts, and pixel_geometry then picks a source for the pixels or leaves them 0.
 */
#include "hosts/terminal/protocol/pixel_size.h"

#include <algorithm>

namespace hosts::terminal {

TerminalSize terminal_size(int columns, int rows, int width_px, int height_px) {
  if (columns <= 0 || rows <= 0) return {};
  if (columns > max_columns || rows > max_rows) return {std::min(columns, max_columns), std::min(rows, max_rows), 0, 0};
  return {columns, rows, std::max(width_px, 0), std::max(height_px, 0)};
}

PixelGeometry pixel_geometry(const TerminalSize& size, int cell_width, int cell_height) {
  PixelGeometry g{size.columns, size.rows, 0, 0};
  if (g.columns <= 0 || g.rows <= 0) return g;
  // An area of 800x500 over 80x25 cells makes a cell of 10x20, which passes.
  if (believable_area(size.width_px, size.height_px) &&
      believable_cell(size.width_px / g.columns, size.height_px / g.rows)) {
    g.width_px = size.width_px;
    g.height_px = size.height_px;
  } else if (believable_cell(cell_width, cell_height) && g.columns <= max_area_px && g.rows <= max_area_px &&
             believable_area(cell_width * g.columns, cell_height * g.rows)) {
    // The cap on the cells comes before the multiplying, so a product is at most 256 * 16384 =
    // 4194304 and fits an int.
    g.width_px = cell_width * g.columns;
    g.height_px = cell_height * g.rows;
  }
  return g;
}

}  // namespace hosts::terminal
