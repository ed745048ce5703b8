// Character generator RAM, block 0: 256 glyphs of 16 rows, top row first, bit 7 leftmost.
#pragma once

#include <array>
#include <cstdint>

namespace machine {

class FontRam {
 public:
  const std::uint8_t* glyph(std::uint8_t code) const { return &bytes_[code * 16u]; }
  const std::array<std::uint8_t, 256 * 16>& bytes() const { return bytes_; }

  // Copies `count` glyphs of `bytes_per_glyph` rows from `bitmaps` to codes first, first+1, ...
  // Rows past 16 are dropped, missing ones cleared; codes past 255 are not written.
  void load(const std::uint8_t* bitmaps, unsigned count, unsigned first, unsigned bytes_per_glyph);
  void load_rom();

  // Steps on every load, so the terminal's glyph table knows when to recompute.
  std::uint32_t generation() const { return generation_; }

 private:
  std::array<std::uint8_t, 256 * 16> bytes_{};
  std::uint32_t generation_ = 0;
};

}  // namespace machine
