/*
 * Copies each glyph of the font RAM into a zero-filled buffer at a fixed stride, setting the ninth
 * dot where the line graphics codes need it.
 */
#include "hosts/vt/console_font.h"

namespace hosts::vt {

ConsoleFont console_font(const machine::FontRam& font, int width) {
  ConsoleFont out;
  out.width = width;
  const int pitch = out.bytes_per_row();
  out.data.assign(static_cast<std::size_t>(out.charcount) * kd_font_glyph_rows * pitch, 0);
  for (int code = 0; code < 256; ++code) {
    const std::uint8_t* glyph = font.glyph(static_cast<std::uint8_t>(code));
    // Nine dots wide, a row takes 2 bytes and a glyph 64, so code 0xC4 starts at byte 12544.
    std::uint8_t* rows = &out.data[static_cast<std::size_t>(code) * kd_font_glyph_rows * pitch];
    for (int y = 0; y < out.height; ++y) {
      rows[y * pitch] = glyph[y];
      // The ninth dot is bit 7 of the row's second byte.
      if (width > 8 && ninth_dot_repeats(static_cast<std::uint8_t>(code)) && (glyph[y] & 0x01))
        rows[y * pitch + 1] = 0x80;
    }
  }
  return out;
}

}  // namespace hosts::vt
