// Reader for the console fonts of the system (PC Screen Font, versions 1 and 2, gzip-packed or
// plain), with the Unicode table that tells which characters each glyph draws.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

struct PsfFont {
  unsigned glyph_count = 0;
  unsigned height = 0;                         // rows of a glyph
  unsigned bytes_per_row = 1;                  // 1 for 8-pixel-wide fonts
  std::vector<std::uint8_t> bitmaps;           // glyph_count * height * bytes_per_row
  std::vector<std::vector<char32_t>> unicode;  // per glyph; empty when the font has no table

  const std::uint8_t* glyph(unsigned index) const { return &bitmaps[index * height * bytes_per_row]; }
  // The glyph that draws `c`, or -1.
  int find(char32_t c) const;
};

// Throws std::runtime_error naming the file on a missing or malformed font.
PsfFont read_psf(const std::string& path);

}  // namespace tools
