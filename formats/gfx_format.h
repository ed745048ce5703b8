// Gfx picture files as the kit's picture reader reads them (kit/pictures.h has the layout), made
// from and turned back into indexed images: the picture tool's library.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "formats/png_reader.h"

namespace tools {

struct GfxError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// What the 320x200 screen and the reader hold.
const int gfx_widest = 320, gfx_tallest = 200;
// The reader counts its place in a packed row in 8 bits.
const int gfx_widest_packed = 255;

// One image: a palette index a pixel, rows from the top, and 256 DAC colours of 6 bits.
struct GfxImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
  std::array<std::uint8_t, 768> palette{};
};

// A PNG's picture as a Gfx image: an indexed PNG keeps its indices; a true-colour one gets an index
// for each of its colours in the order they first appear. Colours go to 6 bits, rounded. Throws
// GfxError for a picture larger than the screen or of more than 256 colours.
GfxImage gfx_image_from_png(const PngImage& png);

// The same from a PNG file's bytes: its size is checked against the screen from its header,
// before anything of the picture is inflated. Throws GfxError for a picture too large or of
// too many colours, PngError for a file that is no PNG or a damaged one.
GfxImage gfx_image_from_png_file(const std::vector<std::uint8_t>& file);

enum class Packing { smaller, raw, packed };

// The pixel rows run-length packed: runs of three or more equal pixels as a repeat, the rest as
// copies, no run crossing the end of a row.
std::vector<std::uint8_t> pack_rows(const GfxImage& image);

// A Gfx file of the one image. `smaller` packs when that is possible and smaller than raw rows;
// `packed` throws GfxError for an image too wide to pack. `chosen` tells which it is (0 raw, 1
// packed).
std::vector<std::uint8_t> encode_gfx(const GfxImage& image, Packing packing, int* chosen = nullptr);

// Image n (1 for the first; 0 is the first too, as the reader has it) of a Gfx file. Throws
// GfxError for a file without the magic, a packing other than 0 and 1, an image number past the
// last, or a record the file ends inside of; nothing is sized before the file is known to hold it.
GfxImage decode_gfx(const std::vector<std::uint8_t>& file, int n = 1);

// The PNG of an image: 8-bit indexed, its 256 colours from 6 to 8 bits as the VGA shows them.
// Throws GfxError for an image of no rows, which the reader takes (it draws nothing) but no PNG
// can hold.
std::vector<std::uint8_t> png_of_gfx_image(const GfxImage& image);

}  // namespace tools
