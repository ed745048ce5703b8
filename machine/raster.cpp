#include "machine/raster.h"

#include <array>
#include <cstring>

#include "machine/crt.h"
#include "machine/machine.h"

namespace machine {

namespace {

constexpr int cell_width = 9;
constexpr int cell_height = 16;
constexpr std::uint64_t blink_period_frames = 32;
constexpr std::uint64_t cursor_period_frames = 16;

// A pixel as its four RGBA bytes lie in memory.
std::uint32_t pixel(const Video& v, std::uint8_t reg) {
  const Rgb& c = v.dac().reg(reg);
  const std::uint8_t bytes[4] = {dac_to_8bit(c.r), dac_to_8bit(c.g), dac_to_8bit(c.b), 0xFF};
  std::uint32_t p;
  std::memcpy(&p, bytes, 4);
  return p;
}

void put(std::uint8_t* at, std::uint32_t p) { std::memcpy(at, &p, 4); }

Image render_text(const RasterState& s) {
  const Video& v = s.video;
  Image img{text_columns * cell_width, text_rows * cell_height, {}};
  img.rgba.resize(static_cast<std::size_t>(img.width) * img.height * 4);
  const std::size_t line_bytes = static_cast<std::size_t>(img.width) * 4;

  // The text colours as the attribute controller maps them onto the DAC.
  std::array<std::uint32_t, 16> colours;
  for (int i = 0; i < 16; ++i) colours[i] = pixel(v, v.palette()[i]);

  const bool blink_off = (s.frame % blink_period_frames) >= blink_period_frames / 2;
  const bool cursor_on = v.cursor_visible() && (s.frame % cursor_period_frames) < cursor_period_frames / 2;
  const CursorLines cursor = cursor_lines(v.cursor_shape());

  const std::uint8_t* mem = v.text_memory();
  for (int row = 0; row < text_rows; ++row) {
    for (int col = 0; col < text_columns; ++col) {
      std::uint8_t code = mem[row * 160 + col * 2];
      std::uint8_t attr = mem[row * 160 + col * 2 + 1];
      const std::uint32_t fg = colours[attr & 0x0F];
      const std::uint32_t bg = colours[v.blink_enabled() ? (attr >> 4) & 0x07 : attr >> 4];
      bool hidden = v.blink_enabled() && (attr & 0x80) && blink_off;
      bool line_graphics = code >= 0xC0 && code <= 0xDF;
      bool cursor_here = cursor_on && col == s.cursor_col && row == s.cursor_row;
      const std::uint8_t* glyph = v.font().glyph(code);
      std::uint8_t* cell = &img.rgba[static_cast<std::size_t>(row) * cell_height * line_bytes +
                                     static_cast<std::size_t>(col) * cell_width * 4];
      for (int y = 0; y < cell_height; ++y) {
        // The cell's nine dots, the leftmost in bit 8.
        unsigned dots = hidden ? 0u : static_cast<unsigned>(glyph[y]) << 1 | (line_graphics ? glyph[y] & 1u : 0u);
        if (cursor_here && y >= cursor.first && y <= cursor.last) dots = 0x1FF;
        std::uint8_t* line = cell + static_cast<std::size_t>(y) * line_bytes;
        for (int x = 0; x < cell_width; ++x) put(line + x * 4, (dots >> (8 - x)) & 1 ? fg : bg);
      }
    }
  }
  return img;
}

Image render_graphics(const RasterState& s) {
  Image img{320, 200, {}};
  img.rgba.resize(320 * 200 * 4);
  std::array<std::uint32_t, 256> colours;
  for (int i = 0; i < 256; ++i) colours[i] = pixel(s.video, static_cast<std::uint8_t>(i));
  const std::uint8_t* fb = s.video.frame_buffer();
  for (int i = 0; i < 320 * 200; ++i) put(&img.rgba[static_cast<std::size_t>(i) * 4], colours[fb[i]]);
  return img;
}

}  // namespace

CursorLines cursor_lines(std::uint16_t shape) {
  if ((shape & 0x6000) == 0x2000) return {};
  int first = (shape >> 8) & 0x1F, last = shape & 0x1F;
  if (first < 8 && last < 8) {
    first += cell_height - 9;
    last += cell_height - 9;
  }
  if (last > cell_height - 1) last = cell_height - 1;
  return {first, last};
}

Image render(const RasterState& state) {
  return state.video.mode() == 0x13 ? render_graphics(state) : render_text(state);
}

Image render(const Machine& m) {
  return render(RasterState{m.video(), m.bios_data()[0x50], m.bios_data()[0x51], crt::frame_at(m.now_us())});
}

}  // namespace machine
