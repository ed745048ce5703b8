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

struct PngSize {
  int width = 0;
  int height = 0;
};

// The largest picture read at all: no picture the tool takes comes near it.
inline constexpr PngSize largest_png{16384, 16384};

// The picture's size as its IHDR chunk gives it, read before anything else of the file. Throws
// PngError when the file does not begin with the signature and a whole IHDR chunk.
PngSize png_size(const std::vector<std::uint8_t>& file);

// The picture. One larger than `largest` either way is refused from its header, before any pixel
// is inflated or any buffer sized: the caller passes the largest it can use.
PngImage decode_png(const std::vector<std::uint8_t>& file, PngSize largest = largest_png);

}  // namespace tools
