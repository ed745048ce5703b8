/*
 * Keeps one RGBA picture between calls, draws into it what differs from last time, and records the
 * change as a flag per pixel row and a bounding rectangle. update() zeroes the rectangle's edges,
 * picks the text or graphics path by video mode, and publishes the gathered edges once that path
 * is done. The text path compares each cell with a record of what was last drawn there, while the
 * graphics path compares finished rows of pixels with the picture itself. Both start with
 * resize(), which on a new size blanks the picture and marks the cell record stale.
 */
#include "machine/live_raster.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "machine/monitor.h"
#include "machine/video.h"

namespace machine {

namespace {

constexpr int cell_width = 9;
constexpr int cell_height = cell_scan_lines;

// A pixel as its four RGBA bytes lie in memory.
std::uint32_t pixel(const Video& v, std::uint8_t reg) {
  const Rgb& c = v.dac().reg(reg);
  const std::uint8_t bytes[4] = {dac_to_8bit(c.r), dac_to_8bit(c.g), dac_to_8bit(c.b), 0xFF};
  std::uint32_t p;
  std::memcpy(&p, bytes, 4);
  return p;
}

void put(std::uint8_t* at, std::uint32_t p) { std::memcpy(at, &p, 4); }

}  // namespace

bool LiveRaster::resize(int width, int height) {
  if (picture_.width == width && picture_.height == height) return false;
  picture_ = Image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
  changed_rows_.assign(static_cast<std::size_t>(height), true);
  // The new picture is blank, so cells_ no longer describes it. Without this, a return from mode
  // 0x13 to text would skip cells that match their old record and leave them blank.
  text_drawn_ = false;
  return true;
}

void LiveRaster::mark(int x0, int y0, int x1, int y1) {
  // Edges with no width mean nothing is marked yet, so the first rectangle is taken whole. Merging
  // it with the zeroed edges would stretch the result to the top left corner.
  if (left_ >= right_) {
    left_ = x0, top_ = y0, right_ = x1, bottom_ = y1;
    return;
  }
  left_ = std::min(left_, x0);
  top_ = std::min(top_, y0);
  right_ = std::max(right_, x1);
  bottom_ = std::max(bottom_, y1);
}

bool LiveRaster::update(const RasterState& state) {
  left_ = top_ = right_ = bottom_ = 0;
  const bool any = state.video.mode() == 0x13 ? update_graphics(state) : update_text(state);
  changed_rect_ = left_ < right_ ? PixelRect{left_, top_, right_ - left_, bottom_ - top_} : PixelRect{};
  return any;
}

bool LiveRaster::update_text(const RasterState& s) {
  const Video& v = s.video;
  const bool fresh = resize(text_columns * cell_width, text_rows * cell_height);
  // Rows are only ever set to true below, so the last update's flags must go first. After a resize
  // they are all true already and stay so.
  if (!fresh) changed_rows_.assign(changed_rows_.size(), false);
  const std::size_t line_bytes = static_cast<std::size_t>(picture_.width) * 4;

  // The text colours as the attribute controller maps them onto the DAC.
  std::array<std::uint32_t, 16> colours;
  // Cells store these final pixel values, not colour numbers, so a palette or DAC change redraws
  // just the cells that use the colour.
  for (int i = 0; i < 16; ++i) colours[i] = pixel(v, v.palette()[i]);

  const TextPhases phases = text_phases(v, s.cursor_col, s.cursor_row, s.frame);
  // A cell records only that the cursor is in it and which character it holds, not the cursor's
  // lines or the glyph's bits. A new shape or font must therefore force a full redraw.
  const CursorLines cursor = cursor_lines(v.cursor_shape());
  // What every cell depends on alike: when it changed, every cell is drawn again.
  const bool all = !text_drawn_ || v.font().generation() != font_generation_ || cursor != cursor_;
  text_drawn_ = true;
  font_generation_ = v.font().generation();
  cursor_ = cursor;
  cells_.resize(static_cast<std::size_t>(text_columns) * text_rows);

  bool any = fresh;
  if (fresh) mark(0, 0, picture_.width, picture_.height);
  const std::uint8_t* mem = v.text_memory();
  for (int row = 0; row < text_rows; ++row) {
    bool row_changed = false;
    for (int col = 0; col < text_columns; ++col) {
      const std::uint8_t code = mem[row * 160 + col * 2];
      const std::uint8_t attr = mem[row * 160 + col * 2 + 1];
      Cell c;
      c.code = code;
      c.fg = colours[attr & 0x0F];
      // With blinking on, attribute bit 7 is not part of the background: 0x9E gives background 1
      // with it on and 9 with it off, foreground 14 either way.
      c.bg = colours[phases.blink_enabled ? (attr >> 4) & 0x07 : attr >> 4];
      c.hidden = phases.blink_enabled && (attr & 0x80) && !phases.blink_shown;
      c.cursor = phases.cursor_in(col, row);
      Cell& drawn = cells_[static_cast<std::size_t>(row) * text_columns + col];
      if (!all && c == drawn) continue;
      drawn = c;
      row_changed = true;
      mark(col * cell_width, row * cell_height, (col + 1) * cell_width, (row + 1) * cell_height);

      // For these codes the ninth dot repeats the eighth, so horizontal lines join across cells: a
      // glyph row 0xFF becomes 0x1FF. For other codes it becomes 0x1FE, with the last dot in the
      // background colour.
      const bool line_graphics = code >= 0xC0 && code <= 0xDF;
      const std::uint8_t* glyph = v.font().glyph(code);
      std::uint8_t* cell = &picture_.rgba[static_cast<std::size_t>(row) * cell_height * line_bytes +
                                          static_cast<std::size_t>(col) * cell_width * 4];
      for (int y = 0; y < cell_height; ++y) {
        // The cell's nine dots, the leftmost in bit 8.
        unsigned dots = c.hidden ? 0u : static_cast<unsigned>(glyph[y]) << 1 | (line_graphics ? glyph[y] & 1u : 0u);
        // Applied after the blink, so the cursor still shows in a cell whose character is blinked
        // off.
        if (c.cursor && y >= cursor.first && y <= cursor.last) dots = 0x1FF;
        std::uint8_t* line = cell + static_cast<std::size_t>(y) * line_bytes;
        for (int x = 0; x < cell_width; ++x) put(line + x * 4, (dots >> (8 - x)) & 1 ? c.fg : c.bg);
      }
    }
    if (!row_changed) continue;
    any = true;
    for (int y = 0; y < cell_height; ++y) changed_rows_[static_cast<std::size_t>(row * cell_height + y)] = true;
  }
  return any;
}

bool LiveRaster::update_graphics(const RasterState& s) {
  const bool fresh = resize(320, 200);
  std::array<std::uint32_t, 256> colours;
  for (int i = 0; i < 256; ++i) colours[i] = pixel(s.video, static_cast<std::uint8_t>(i));
  const std::uint8_t* fb = s.video.frame_buffer();
  const std::size_t row_bytes = 320 * 4;
  row_.resize(row_bytes);
  bool any = fresh;
  if (fresh) mark(0, 0, 320, 200);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) put(&row_[static_cast<std::size_t>(x) * 4], colours[fb[y * 320 + x]]);
    std::uint8_t* at = &picture_.rgba[static_cast<std::size_t>(y) * row_bytes];
    const bool changed = fresh || std::memcmp(at, row_.data(), row_bytes) != 0;
    if (changed && !fresh) {
      // The row is known to differ, so both scans stop at a differing pixel without a bounds
      // check. Differences at pixels 10 and 12 give x0 = 10 and x1 = 13, the end being excluded.
      int x0 = 0, x1 = 320;
      while (std::memcmp(at + x0 * 4, &row_[static_cast<std::size_t>(x0) * 4], 4) == 0) ++x0;
      while (std::memcmp(at + (x1 - 1) * 4, &row_[static_cast<std::size_t>(x1 - 1) * 4], 4) == 0) --x1;
      mark(x0, y, x1, y + 1);
    }
    if (changed) std::memcpy(at, row_.data(), row_bytes);
    changed_rows_[static_cast<std::size_t>(y)] = changed;
    any = any || changed;
  }
  return any;
}

}  // namespace machine
