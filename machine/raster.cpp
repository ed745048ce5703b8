#include "machine/raster.h"

#include <array>

#include "machine/crt.h"
#include "machine/machine.h"

namespace machine {

namespace {

constexpr int cell_width = 9;
constexpr int cell_height = 16;
constexpr std::uint64_t blink_period_frames = 2 * crt::blink_half_frames;
constexpr std::uint64_t cursor_period_frames = 2 * crt::cursor_half_frames;

using Colour = std::array<std::uint8_t, 3>;

Colour dac_colour(const Video& v, std::uint8_t reg) {
  const Rgb& c = v.dac().reg(reg);
  return {dac_to_8bit(c.r), dac_to_8bit(c.g), dac_to_8bit(c.b)};
}

void put(Image& img, int x, int y, const Colour& c) {
  std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4];
  p[0] = c[0];
  p[1] = c[1];
  p[2] = c[2];
  p[3] = 0xFF;
}

Image render_text(const RasterState& s) {
  const Video& v = s.video;
  Image img{text_columns * cell_width, text_rows * cell_height, {}};
  img.rgba.resize(static_cast<std::size_t>(img.width) * img.height * 4);

  // The text colours as the attribute controller maps them onto the DAC.
  std::array<Colour, 16> colours;
  for (int i = 0; i < 16; ++i) colours[i] = dac_colour(v, v.palette()[i]);

  const bool blink_off = (s.frame % blink_period_frames) >= blink_period_frames / 2;
  const bool cursor_on = v.cursor_visible() && (s.frame % cursor_period_frames) < cursor_period_frames / 2;
  const CursorLines cursor = cursor_lines(v.cursor_shape());

  const std::uint8_t* mem = v.text_memory();
  for (int row = 0; row < text_rows; ++row) {
    for (int col = 0; col < text_columns; ++col) {
      std::uint8_t code = mem[row * 160 + col * 2];
      std::uint8_t attr = mem[row * 160 + col * 2 + 1];
      int fg = attr & 0x0F;
      int bg = v.blink_enabled() ? (attr >> 4) & 0x07 : attr >> 4;
      bool hidden = v.blink_enabled() && (attr & 0x80) && blink_off;
      bool line_graphics = code >= 0xC0 && code <= 0xDF;
      bool cursor_here = cursor_on && col == s.cursor_col && row == s.cursor_row;
      const std::uint8_t* glyph = v.font().glyph(code);
      for (int y = 0; y < cell_height; ++y) {
        std::uint8_t bits = glyph[y];
        bool cursor_line = cursor_here && y >= cursor.first && y <= cursor.last;
        for (int x = 0; x < cell_width; ++x) {
          bool on = x < 8 ? (bits >> (7 - x)) & 1 : line_graphics && (bits & 1);
          if (hidden) on = false;
          if (cursor_line) on = true;
          put(img, col * cell_width + x, row * cell_height + y, colours[on ? fg : bg]);
        }
      }
    }
  }
  return img;
}

Image render_graphics(const RasterState& s) {
  Image img{320, 200, {}};
  img.rgba.resize(320 * 200 * 4);
  std::array<Colour, 256> colours;
  for (int i = 0; i < 256; ++i) colours[i] = dac_colour(s.video, static_cast<std::uint8_t>(i));
  const std::uint8_t* fb = s.video.frame_buffer();
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) put(img, x, y, colours[fb[y * 320 + x]]);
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
  return render(RasterState{m.video(), m.bios_data()[bda_cursor_col], m.bios_data()[bda_cursor_row], crt::frame_at(m.now_us())});
}

}  // namespace machine
