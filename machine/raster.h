// The VGA raster: what the monitor shows for a look at it (monitor.h), as RGBA pixels. Text mode
// is 720x400 (80x25 cells of 9x16 dots), mode 0x13 is 320x200. A pure function of the look, so
// the window, the page, the terminal's pictures, PNG screenshots and tests all see the same
// picture.
//
// Text cells: glyph bit 7 is the leftmost dot; the ninth dot repeats the eighth for the line
// graphics codes 0xC0-0xDF and is background for every other code. What a cell shows (its
// colours, blink, cursor) is monitor.h's.
//
// Colour: attribute -> attribute controller palette -> DAC register -> 6-bit components ->
// 8 bits by dac_to_8bit (dac.h).
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "machine/monitor.h"
#include "machine/video.h"

namespace machine {

inline constexpr int cell_width = 9;
inline constexpr int cell_height = cell_scan_lines;

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // 4 bytes a pixel, rows from the top

  // The pixel as 0xRRGGBB.
  std::uint32_t rgb(int x, int y) const {
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    return static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2];
  }
};

// A rectangle of pixels; empty when w or h is 0.
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
  // The smallest rectangle that holds both.
  PixelRect united(const PixelRect& o) const {
    if (o.empty()) return *this;
    if (empty()) return o;
    const int left = std::min(x, o.x), top = std::min(y, o.y);
    return {left, top, std::max(x + w, o.x + o.w) - left, std::max(y + h, o.y + o.h) - top};
  }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

Image render(const MonitorState& look);
// The machine as it shows now: the cursor at the BIOS's position for page 0, the frame from the
// clock.
Image render(const Machine& m);

}  // namespace machine
