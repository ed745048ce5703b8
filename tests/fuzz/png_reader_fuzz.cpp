// The PNG reader over any file: a PngError, or a picture whose buffers match its size. Within the
// screen's limit it reads exactly what it reads without one, and the picture tool's Gfx image of it
// is a GfxError or one of the same size. Nothing may read or write outside a buffer (the
// sanitizers watch), and no header may size a buffer the file does not back.
#include <vector>

#include "formats/gfx_format.h"
#include "formats/png_reader.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> file(data, data + size);
  bool read = false;
  tools::PngImage img;
  try {
    img = tools::decode_png(file);
    read = true;
  } catch (const tools::PngError&) {
  }
  if (read) {
    FUZZ_CHECK(img.width >= 1 && img.height >= 1);
    FUZZ_CHECK(img.width <= tools::largest_png.width && img.height <= tools::largest_png.height);
    const std::size_t n = static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height);
    FUZZ_CHECK(img.pixels.size() == (img.indexed ? n : 4 * n));
    FUZZ_CHECK(img.indexed == !img.palette.empty());
    FUZZ_CHECK(img.palette.size() <= 256);
    if (img.indexed)
      for (std::uint8_t p : img.pixels) FUZZ_CHECK(p < img.palette.size());
    const tools::PngSize header = tools::png_size(file);
    FUZZ_CHECK(header.width == img.width && header.height == img.height);
  }

  bool small = false;
  try {
    const tools::PngImage within = tools::decode_png(file, {tools::gfx_widest, tools::gfx_tallest});
    small = true;
    FUZZ_CHECK(read && within.width == img.width && within.height == img.height && within.pixels == img.pixels);
  } catch (const tools::PngError&) {
  }
  if (read && img.width <= tools::gfx_widest && img.height <= tools::gfx_tallest) FUZZ_CHECK(small);

  try {
    const tools::GfxImage gfx = tools::gfx_image_from_png_file(file);
    FUZZ_CHECK(small && gfx.width == img.width && gfx.height == img.height);
    FUZZ_CHECK(gfx.pixels.size() == static_cast<std::size_t>(gfx.width) * static_cast<std::size_t>(gfx.height));
    for (std::uint8_t v : gfx.palette) FUZZ_CHECK(v < 64);
  } catch (const tools::GfxError&) {
  } catch (const tools::PngError&) {
  }
  return 0;
}
