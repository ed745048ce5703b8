// The Gfx decoder over any file and image number: a GfxError, or an image whose pixels fill its
// size with 6-bit colours. An image the screen holds comes back the same through the tool's PNG
// and through the encoder (raw and, where it fits, packed); one of no rows is a GfxError for a
// PNG. No header may size a buffer the file does not back (the sanitizers and the memory limit
// watch).
#include <vector>

#include "formats/gfx_format.h"
#include "formats/png_reader.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

void check_same(const tools::GfxImage& a, const tools::GfxImage& b) {
  FUZZ_CHECK(a.width == b.width && a.height == b.height && a.pixels == b.pixels && a.palette == b.palette);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const int n = data[0];
  const std::vector<std::uint8_t> file(data + 1, data + size);
  tools::GfxImage img;
  try {
    img = tools::decode_gfx(file, n);
  } catch (const tools::GfxError&) {
    return 0;
  }
  FUZZ_CHECK(img.width >= 1 && img.width <= 65536 && img.height >= 0 && img.height <= 65535);
  FUZZ_CHECK(img.pixels.size() == static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height));
  for (std::uint8_t v : img.palette) FUZZ_CHECK(v < 64);

  if (img.height == 0) {
    bool refused = false;
    try {
      tools::png_of_gfx_image(img);
    } catch (const tools::GfxError&) {
      refused = true;
    }
    FUZZ_CHECK(refused);
    return 0;
  }
  if (img.width > tools::gfx_widest || img.height > tools::gfx_tallest) return 0;

  // Back from the tool's PNG: the same indices; the colours as the VGA shows them, to 6 bits again.
  const tools::GfxImage again = tools::gfx_image_from_png_file(tools::png_of_gfx_image(img));
  check_same(again, img);
  for (tools::Packing packing : {tools::Packing::raw, tools::Packing::packed, tools::Packing::smaller}) {
    if (packing == tools::Packing::packed && img.width > tools::gfx_widest_packed) continue;
    check_same(tools::decode_gfx(tools::encode_gfx(img, packing)), img);
  }
  return 0;
}
