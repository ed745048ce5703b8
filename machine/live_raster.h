// The VGA raster (raster.h) kept up to date from one look to the next: an update draws again only
// the text cells whose picture changed (their character, colours, blink or cursor state; all of
// them when the mode, the font or the cursor's shape changed), and tells which rows of pixels
// changed, so that a window copies and sends only those. In mode 0x13 the frame buffer is drawn
// again whole and compared row by row. The picture equals render() of the same state.
#pragma once

#include <cstdint>
#include <vector>

#include "machine/raster.h"

namespace machine {

class LiveRaster {
 public:
  // Brings picture() to what the monitor shows in `state`; returns whether any pixel changed.
  bool update(const RasterState& state);

  const Image& picture() const { return picture_; }
  Image take() && { return std::move(picture_); }
  // For each row of pixels, whether the last update changed it (all of them when the picture's
  // size changed).
  const std::vector<bool>& changed_rows() const { return changed_rows_; }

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

  Image picture_;
  std::vector<bool> changed_rows_;
  std::vector<Cell> cells_;
  bool text_drawn_ = false;  // cells_ tell what the picture holds
  std::uint32_t font_generation_ = 0;
  CursorLines cursor_;
  std::vector<std::uint8_t> row_;  // one row of mode 0x13, drawn to be compared
};

}  // namespace machine
