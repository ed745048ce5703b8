// The VGA raster (raster.h) kept up to date from one look to the next: an update draws again only
// what its change tracker (change_tracker.h) found changed, the text cells or the pixels of mode
// 0x13, and tells which rows of pixels changed, so that a window copies and sends only those, and
// the rectangle round them, so that a page puts only that into its canvas. It allocates only when
// the picture's size changes. The picture equals render() of the same look.
#pragma once

#include <cstdint>
#include <vector>

#include "machine/change_tracker.h"
#include "machine/raster.h"

namespace machine {

class LiveRaster {
 public:
  // Brings picture() to what the monitor shows in `look`; returns whether any pixel changed.
  bool update(const MonitorState& look);

  const Image& picture() const { return picture_; }
  Image take() && { return std::move(picture_); }
  // For each row of pixels, whether the last update changed it (all of them when the picture's
  // size changed).
  const std::vector<bool>& changed_rows() const { return changed_rows_; }
  // The bounding rectangle of what the last update drew anew: the cells drawn in text mode, the
  // pixels that differ in mode 0x13 (all of the picture when its size changed).
  const PixelRect& changed_rect() const { return changed_rect_; }
  // What the looks so far changed, and the last of them that showed something new.
  const ChangeTracker& changes() const { return changes_; }

 private:
  void draw_text(const MonitorState& look);
  void draw_graphics(const MonitorState& look);
  // A picture of the size (a fresh one when the size is new).
  void resize(int width, int height);

  ChangeTracker changes_;
  Image picture_;
  std::vector<bool> changed_rows_;
  PixelRect changed_rect_;
};

}  // namespace machine
