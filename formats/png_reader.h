// A PNG reader for the picture tool: 8-bit (or smaller) indexed, grey and true-colour images,
// without interlace. What it cannot read, or a damaged file, gives a PngError with a one-line
// message.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace tools {

struct PngError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct PngImage {
  int width = 0;
  int height = 0;
  // Indexed: one palette index a pixel, and the palette (8-bit red, green, blue). Otherwise four
  // bytes a pixel, red, green, blue and alpha, and no palette.
  bool indexed = false;
  std::vector<std::uint8_t> pixels;
  std::vector<std::array<std::uint8_t, 3>> palette;
};

PngImage decode_png(const std::vector<std::uint8_t>& file);

}  // namespace tools
