// The VGA raster: what the monitor shows for a display state, as RGBA pixels. Text mode is
// 720x400 (80x25 cells of 9x16 dots), mode 0x13 is 320x200. A pure function of the state, so the
// window host, PNG screenshots and tests all see the same picture.
//
// Text cells: glyph bit 7 is the leftmost dot; the ninth dot repeats the eighth for the line
// graphics codes 0xC0-0xDF and is background for every other code. With blink enabled, attribute
// bit 7 blinks the foreground and the background takes bits 4-6 only; the blink and cursor phases
// and the cursor's lines are monitor.h's.
//
// Colour: attribute -> attribute controller palette -> DAC register -> 6-bit components ->
// 8 bits as round(v * 255 / 63).
#pragma once

#include <cstdint>
#include <vector>

#include "machine/monitor.h"
#include "machine/video.h"

namespace machine {

class Machine;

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

struct RasterState {
  const Video& video;
  int cursor_col = 0;  // where the BIOS keeps the cursor of page 0
  int cursor_row = 0;
  std::uint64_t frame = 0;  // frames since the machine started: the blink and cursor phases
};

// 8-bit intensity of a 6-bit DAC component.
constexpr std::uint8_t dac_to_8bit(std::uint8_t v) { return static_cast<std::uint8_t>(((v & 0x3F) * 255 + 31) / 63); }

Image render(const RasterState& state);
// The state of the machine as it shows now: the cursor at the BIOS's position for page 0, the
// frame from the clock.
RasterState raster_state(const Machine& m);
// The machine as it shows now: the cursor at the BIOS's position for page 0, the frame from the
// clock.
Image render(const Machine& m);

}  // namespace machine
