/*
 * Keeps an RGBA picture in step with the monitor by redrawing only what the change tracker
 * reports. Each update gives the look to the tracker first, then the text or graphics painter asks
 * the tracker which cells or line spans to draw from that same look. The painters also record the
 * rows and the bounding rectangle they touched, which describe the latest update alone.
 */
#include "machine/live_raster.h"

#include <array>
#include <cstring>

#include "machine/video.h"

namespace machine {

namespace {

// A pixel as its four RGBA bytes lie in memory.
std::uint32_t pixel(const Rgb& c) {
  const std::uint8_t bytes[4] = {dac_to_8bit(c.r), dac_to_8bit(c.g), dac_to_8bit(c.b), 0xFF};
  std::uint32_t p;
  // Copying bytes keeps R, G, B, A in that memory order whatever the host's endianness.
  std::memcpy(&p, bytes, 4);
  return p;
}

void put(std::uint8_t* at, std::uint32_t p) { std::memcpy(at, &p, 4); }

}  // namespace

void LiveRaster::resize(int width, int height) {
  // At an unchanged size the old pixels must survive, since the painters skip unchanged parts. A
  // new size starts zeroed.
  if (picture_.width == width && picture_.height == height) return;
  picture_ = Image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
}

bool LiveRaster::update(const MonitorState& look) {
  const bool any = changes_.update(look);
  changed_rect_ = PixelRect{};
  if (look.graphics())
    draw_graphics(look);
  else
    draw_text(look);
  return any;
}

void LiveRaster::draw_text(const MonitorState& look) {
  resize(text_columns * cell_width, text_rows * cell_height);
  changed_rows_.assign(static_cast<std::size_t>(picture_.height), false);
  const std::size_t line_bytes = static_cast<std::size_t>(picture_.width) * 4;
  // The text colours as the attribute controller maps them onto the DAC.
  std::array<std::uint32_t, 16> colours;
  for (std::uint8_t i = 0; i < 16; ++i) colours[i] = pixel(look.colour(i));
  const CursorLines cursor = look.cursor_lines;
  const FontRam& font = look.video->font();
  for (int row = 0; row < text_rows; ++row) {
    if (!changes_.row_changed(row)) continue;
    for (int col = 0; col < text_columns; ++col) {
      if (!changes_.cell_changed(col, row)) continue;
      const ShownCell c = look.cell(col, row);
      const std::uint32_t fg = colours[c.fg], bg = colours[c.bg];
      changed_rect_ = changed_rect_.united({col * cell_width, row * cell_height, cell_width, cell_height});
      // These codes repeat the eighth dot in the ninth column, so horizontal lines join across
      // cells: a glyph row 0xFF gives 0x1FF here, but 0x1FE for other codes.
      const bool line_graphics = c.code >= 0xC0 && c.code <= 0xDF;
      const std::uint8_t* glyph = font.glyph(c.code);
      std::uint8_t* cell = &picture_.rgba[static_cast<std::size_t>(row) * cell_height * line_bytes +
                                          static_cast<std::size_t>(col) * cell_width * 4];
      for (int y = 0; y < cell_height; ++y) {
        // The cell's nine dots, the leftmost in bit 8.
        unsigned dots = c.hidden ? 0u : static_cast<unsigned>(glyph[y]) << 1 | (line_graphics ? glyph[y] & 1u : 0u);
        // Coming after the hidden test, the cursor shows even over a hidden character.
        if (c.cursor && y >= cursor.first && y <= cursor.last) dots = 0x1FF;
        std::uint8_t* line = cell + static_cast<std::size_t>(y) * line_bytes;
        for (int x = 0; x < cell_width; ++x) put(line + x * 4, (dots >> (8 - x)) & 1 ? fg : bg);
      }
    }
    // One changed cell marks the full height of its text row.
    for (int y = 0; y < cell_height; ++y) changed_rows_[static_cast<std::size_t>(row * cell_height + y)] = true;
  }
}

void LiveRaster::draw_graphics(const MonitorState& look) {
  constexpr int width = 320, height = 200;
  resize(width, height);
  changed_rows_.assign(height, false);
  std::array<std::uint32_t, 256> colours;
  bool coloured = false;
  const std::uint8_t* fb = look.memory.data();
  for (int y = 0; y < height; ++y) {
    const ChangeTracker::Span& s = changes_.line(y);
    if (s.empty()) continue;
    // The palette is converted at the first changed line, so an unchanged picture skips that work.
    if (!coloured) {
      for (int i = 0; i < 256; ++i) colours[i] = pixel(look.video->dac().reg(static_cast<std::uint8_t>(i)));
      coloured = true;
    }
    std::uint8_t* row = &picture_.rgba[static_cast<std::size_t>(y) * width * 4];
    // The end is exclusive: first 10 and end 13 draw pixels 10 to 12, a width of 3.
    for (int x = s.first; x < s.end; ++x) put(row + x * 4, colours[fb[y * width + x]]);
    changed_rows_[static_cast<std::size_t>(y)] = true;
    changed_rect_ = changed_rect_.united({s.first, y, s.end - s.first, 1});
  }
}

}  // namespace machine
