/*
 * Turns a picture into a text screen of half blocks and builds the font that screen needs. The
 * picture is first averaged down to two colours a cell, upper and lower. The commonest of these
 * become a palette of at most sixteen, and each half then takes the nearest entry. The cells show
 * the picture only while the font made here is loaded, as it decides which dots are foreground.
 */
#include "hosts/vt/picture_cells.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace hosts::vt {

namespace {

constexpr int cell_w = 4, half_h = 4;

std::uint32_t mean(const machine::Image& p, int x0, int y0) {
  std::uint32_t r = 0, g = 0, b = 0;
  for (int y = y0; y < y0 + half_h; ++y)
    for (int x = x0; x < x0 + cell_w; ++x) {
      const std::uint32_t c = p.rgb(x, y);
      r += c >> 16 & 0xFF;
      g += c >> 8 & 0xFF;
      b += c & 0xFF;
    }
  constexpr std::uint32_t n = cell_w * half_h;
  // Adding n / 2 rounds to nearest: a sum of 24 gives (24 + 8) / 16 = 2. The largest sum, 4080,
  // gives 255, so no component spills into the next.
  return (r + n / 2) / n << 16 | (g + n / 2) / n << 8 | (b + n / 2) / n;
}

// Squared, as only the order matters; at most 3 x 255 x 255 = 195075.
int distance(std::uint32_t a, std::uint32_t b) {
  int d = 0;
  for (int shift : {16, 8, 0}) {
    const int c = static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF);
    d += c * c;
  }
  return d;
}

// A colour's bin: four bits a component.
int bin(std::uint32_t c) { return static_cast<int>((c >> 20 & 0xF) << 8 | (c >> 12 & 0xF) << 4 | (c >> 4 & 0xF)); }

}  // namespace

ConsoleScreen picture_cells(const machine::Image& picture) {
  ConsoleScreen out;
  // Below 320x200 the averaging would read outside the picture, so the default screen is returned.
  if (picture.width < machine::text_columns * cell_w || picture.height < machine::text_rows * 2 * half_h) return out;
  std::vector<std::uint32_t> halves(static_cast<std::size_t>(screen_cells) * 2);
  for (int row = 0; row < machine::text_rows; ++row)
    for (int col = 0; col < machine::text_columns; ++col) {
      const std::size_t i = static_cast<std::size_t>(row * machine::text_columns + col) * 2;
      halves[i] = mean(picture, col * cell_w, row * 2 * half_h);
      halves[i + 1] = mean(picture, col * cell_w, row * 2 * half_h + half_h);
    }
  // The sixteen most common bins, each as the first mean that fell in it.
  std::vector<int> count(4096, 0);
  std::vector<std::uint32_t> first(4096, 0);
  for (std::uint32_t c : halves)
    if (count[bin(c)]++ == 0) first[bin(c)] = c;
  std::vector<int> bins(4096);
  std::iota(bins.begin(), bins.end(), 0);
  // Stable, so that equally common bins stay in bin order and the palette depends on the picture
  // alone.
  std::stable_sort(bins.begin(), bins.end(), [&](int a, int b) { return count[a] > count[b]; });
  int used = 0;
  for (; used < 16 && count[bins[used]] > 0; ++used) out.colours[used] = first[bins[used]];
  used = std::max(used, 1);
  // The strict comparison gives a tie to the lower index, the commoner colour. Entries from used
  // on are not considered.
  auto nearest = [&](std::uint32_t c) {
    int best = 0;
    for (int k = 1; k < used; ++k)
      if (distance(c, out.colours[k]) < distance(c, out.colours[best])) best = k;
    return best;
  };
  for (int i = 0; i < screen_cells; ++i) {
    const int fg = nearest(halves[static_cast<std::size_t>(i) * 2]);
    const int bg = nearest(halves[static_cast<std::size_t>(i) * 2 + 1]);
    // Foreground 3 on background 10 makes attribute 0xA3 and cell 0xA3DF.
    out.cells[i] = static_cast<std::uint16_t>(upper_half_code | (bg << 4 | fg) << 8);
  }
  return out;
}

ConsoleFont upper_half_font(int width) {
  machine::FontRam font;
  std::vector<std::uint8_t> glyphs(256 * 16, 0);
  // Rows 0 to 7 of each 16-row glyph are solid; the other eight stay clear for the background.
  for (int code = 0; code < 256; ++code)
    for (int y = 0; y < 8; ++y) glyphs[static_cast<std::size_t>(code) * 16 + y] = 0xFF;
  font.load(glyphs.data(), 256, 0, 16);
  ConsoleFont out = console_font(font, width);
  // The ninth dot too, for every code: a cell is all picture.
  if (width > 8)
    for (int code = 0; code < 256; ++code)
      for (int y = 0; y < 8; ++y) out.data[(static_cast<std::size_t>(code) * kd_font_glyph_rows + y) * 2 + 1] = 0x80;
  return out;
}

}  // namespace hosts::vt
