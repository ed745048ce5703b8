// The VGA raster (raster.h) kept up to date from one look to the next: an update draws again only
// the text cells whose picture changed (their character, colours, blink or cursor state; all of
// them when the mode, the font or the cursor's shape changed), and tells which rows of pixels
// changed, so that a window copies and sends only those, and the rectangle round them, so that a
// page puts only that into its canvas. It allocates only when the picture's size changes. In mode 0x13 the frame buffer is drawn
// again whole and compared row by row. The picture equals render() of the same state.
#pragma once

#include <cstdint>
#include <vector>

#include "machine/raster.h"

namespace machine {

// A rectangle of pixels; empty when w or h is 0.
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

class LiveRaster {
 public:
  // Brings picture() to what the monitor shows in `state`; returns whether any pixel changed.
  bool update(const RasterState& state);

  const Image& picture() const { return picture_; }
  Image take() && { return std::move(picture_); }
  // For each row of pixels, whether the last update changed it (all of them when the picture's
  // size changed).
  const std::vector<bool>& changed_rows() const { return changed_rows_; }
  // The bounding rectangle of what the last update drew anew: the cells drawn in text mode, the
  // pixels that differ in mode 0x13 (all of the picture when its size changed).
  const PixelRect& changed_rect() const { return changed_rect_; }

 private:
  // What a text cell was drawn with.
  struct Cell {
    std::uint8_t code = 0;
    bool hidden = false;  // blinked off
    bool cursor = false;  // the cursor shown in it
    std::uint32_t fg = 0, bg = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
  };

  bool update_text(const RasterState& s);
  bool update_graphics(const RasterState& s);
  // A fresh picture of the size; true when the size is new.
  bool resize(int width, int height);
  // Widens changed_rect() to take in the rectangle.
  void mark(int x0, int y0, int x1, int y1);

  Image picture_;
  std::vector<bool> changed_rows_;
  PixelRect changed_rect_;
  int left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;  // changed_rect_ being gathered, ends excluded
  std::vector<Cell> cells_;
  bool text_drawn_ = false;  // cells_ tell what the picture holds
  std::uint32_t font_generation_ = 0;
  CursorLines cursor_;
  std::vector<std::uint8_t> row_;  // one row of mode 0x13, drawn to be compared
};

}  // namespace machine
