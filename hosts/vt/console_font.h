// The VGA's character generator as a Linux console font, in the layout KDFONTOP takes: 256
// glyphs, each 32 rows (whatever the font's height) of (width + 7) / 8 bytes, leftmost dot in bit
// 7 of a row's first byte. Nine dots wide it is the VGA's own cell: the ninth dot repeats the
// eighth for the line graphics codes 0xC0-0xDF and is background for every other code, as the
// attribute controller draws it in mode 3. Eight wide (for a console that takes no 9-dot font)
// the glyphs are as the font RAM holds them.
#pragma once

#include <cstdint>
#include <vector>

#include "machine/font_ram.h"

namespace hosts::vt {

// Rows a glyph takes in KDFONTOP's data, whatever the font's height.
inline constexpr int kd_font_glyph_rows = 32;

struct ConsoleFont {
  int width = 9;
  int height = 16;
  int charcount = 256;
  std::vector<std::uint8_t> data;  // charcount * kd_font_glyph_rows * bytes_per_row()

  int bytes_per_row() const { return (width + 7) / 8; }
};

// Whether the VGA repeats the eighth dot of `code` into the ninth.
constexpr bool ninth_dot_repeats(std::uint8_t code) { return code >= 0xC0 && code <= 0xDF; }

// The font RAM as a console font `width` (8 or 9) dots wide.
ConsoleFont console_font(const machine::FontRam& font, int width);

}  // namespace hosts::vt
