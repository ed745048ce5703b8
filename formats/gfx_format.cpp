/*
 * Turns PNG pictures into Gfx files and back, with GfxImage as the form in between. On the way in,
 * gfx_image_from_png builds indices and a 6-bit palette, and encode_gfx writes header, record
 * size, dimensions, palette and rows, with pack_rows supplying the packed form. On the way back,
 * decode_gfx steps from record to record to the wanted image and checks lengths before it reads,
 * then png_of_gfx_image widens the colours. No state is kept between calls, and bad input ends in
 * an exception.
 */
#include "formats/gfx_format.h"

#include <map>

#include "formats/png.h"
#include "machine/raster.h"

namespace tools {

namespace {

// Adding 127, about half the divisor, rounds to the nearest step: 128 gives (8064 + 127) / 255 =
// 32, where plain division would give 31.
std::uint8_t to_6bit(std::uint8_t v) { return static_cast<std::uint8_t>((v * 63 + 127) / 255); }

void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Low half first. put16 drops everything above bit 15, so the first call can be handed the whole
// value.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  put16(out, v);
  put16(out, v >> 16);
}

// Goes from the highest byte down, so the bytes 3F 01 give 0x013F = 319. It checks no bounds: the
// caller must know that the bytes are there.
std::uint32_t le(const std::vector<std::uint8_t>& d, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | d[at + static_cast<std::size_t>(i)];
  return v;
}

std::string size_text(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

}  // namespace

GfxImage gfx_image_from_png(const PngImage& png) {
  if (png.width > gfx_widest || png.height > gfx_tallest)
    throw GfxError("the picture is " + size_text(png.width, png.height) + ", larger than the " +
                   size_text(gfx_widest, gfx_tallest) + " screen");
  GfxImage img;
  img.width = png.width;
  img.height = png.height;
  const std::size_t n = static_cast<std::size_t>(png.width) * png.height;
  if (png.indexed) {
    // Indices are kept as they are, so palette entries beyond the PNG's own stay at the zeros
    // GfxImage starts with.
    img.pixels = png.pixels;
    for (std::size_t i = 0; i < png.palette.size() && i < 256; ++i)
      for (int k = 0; k < 3; ++k)
        img.palette[i * 3 + static_cast<std::size_t>(k)] = to_6bit(png.palette[i][static_cast<std::size_t>(k)]);
    return img;
  }
  // Keyed by the full 8-bit RGB value, leaving out the fourth byte of the pixel. Two colours that
  // become equal in 6 bits therefore still take two entries, and both count towards the 256.
  std::map<std::uint32_t, std::uint8_t> index;
  img.pixels.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t* p = &png.pixels[i * 4];
    std::uint32_t rgb = std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
    auto found = index.find(rgb);
    if (found == index.end()) {
      // Tested before the insertion, so the new index, which is the map's size at that moment, is
      // at most 255 and fits its byte.
      if (index.size() == 256) throw GfxError("the picture has more than 256 colours, the most a Gfx picture holds");
      std::uint8_t e = static_cast<std::uint8_t>(index.size());
      found = index.emplace(rgb, e).first;
      for (int k = 0; k < 3; ++k) img.palette[e * 3u + static_cast<unsigned>(k)] = to_6bit(p[k]);
    }
    img.pixels[i] = found->second;
  }
  return img;
}

GfxImage gfx_image_from_png_file(const std::vector<std::uint8_t>& file) {
  const PngSize size = png_size(file);
  if (size.width > gfx_widest || size.height > gfx_tallest)
    throw GfxError("the picture is " + size_text(size.width, size.height) + ", larger than the " +
                   size_text(gfx_widest, gfx_tallest) + " screen");
  return gfx_image_from_png(decode_png(file, {gfx_widest, gfx_tallest}));
}

// x looks ahead for repeats while copy_at marks the first pixel not yet written. The row 5 5 5 7 8
// 8 becomes 83 05 (three fives), then 03 07 08 08 (a copy of three).
std::vector<std::uint8_t> pack_rows(const GfxImage& image) {
  std::vector<std::uint8_t> out;
  const std::size_t w = static_cast<std::size_t>(image.width);
  for (int y = 0; y < image.height; ++y) {
    const std::uint8_t* row = &image.pixels[static_cast<std::size_t>(y) * w];
    std::size_t x = 0, copy_at = 0;  // the copy run being gathered starts at copy_at
    auto flush_copy = [&](std::size_t end) {
      while (copy_at < end) {
        // The count has seven bits, since the top bit marks a repeat. A stretch of 200 pixels goes
        // out as copies of 127 and 73.
        std::size_t n = end - copy_at < 127 ? end - copy_at : 127;
        out.push_back(static_cast<std::uint8_t>(n));
        out.insert(out.end(), row + copy_at, row + copy_at + n);
        copy_at += n;
      }
    };
    while (x < w) {
      std::size_t same = 1;
      while (x + same < w && same < 127 && row[x + same] == row[x]) ++same;
      // A pair stays in the copy run: as a repeat it would take two bytes as well, and cutting the
      // copy in two could cost another count byte.
      if (same >= 3) {
        flush_copy(x);
        out.push_back(static_cast<std::uint8_t>(0x80 | same));
        out.push_back(row[x]);
        x += same;
        copy_at = x;
      } else {
        x += same;
      }
    }
    // Writes out the pending copy before the row ends, because decode_gfx starts every row with a
    // new run.
    flush_copy(w);
  }
  return out;
}

std::vector<std::uint8_t> encode_gfx(const GfxImage& image, Packing packing, int* chosen) {
  if (image.width < 1 || image.height < 1 || image.width > gfx_widest || image.height > gfx_tallest)
    throw GfxError("a Gfx picture is 1x1 to " + size_text(gfx_widest, gfx_tallest) + ", not " +
                   size_text(image.width, image.height));
  const bool can_pack = image.width <= gfx_widest_packed;
  if (packing == Packing::packed && !can_pack)
    throw GfxError("packed rows hold at most " + std::to_string(gfx_widest_packed) + " pixels; the picture is " +
                   std::to_string(image.width) + " wide");
  std::vector<std::uint8_t> rows = image.pixels;
  int pack = 0;
  if (packing != Packing::raw && can_pack) {
    std::vector<std::uint8_t> packed = pack_rows(image);
    // With Packing::smaller a tie stays raw, as the comparison is strict.
    if (packing == Packing::packed || packed.size() < rows.size()) {
      rows = std::move(packed);
      pack = 1;
    }
  }
  if (chosen) *chosen = pack;
  // Status 1 marks a picture; bytes 5 and 7 are not read by anything.
  std::vector<std::uint8_t> out = {'G', 'f', 'x', 0, 1, 0, static_cast<std::uint8_t>(pack), 0};
  // The size counts what follows it: 4 bytes of dimensions, the palette and the rows. decode_gfx
  // adds the field's own 4 bytes to reach the next record.
  put32(out, static_cast<std::uint32_t>(4 + 768 + rows.size()));
  // The width is stored less one, so 320 is written as 319; the height is stored unchanged.
  put16(out, static_cast<std::uint32_t>(image.width - 1));
  put16(out, static_cast<std::uint32_t>(image.height));
  out.insert(out.end(), image.palette.begin(), image.palette.end());
  out.insert(out.end(), rows.begin(), rows.end());
  return out;
}

GfxImage decode_gfx(const std::vector<std::uint8_t>& file, int n) {
  if (file.size() < 4 || file[0] != 'G' || file[1] != 'f' || file[2] != 'x' || file[3] != 0)
    throw GfxError("not a Gfx file: it does not begin with \"Gfx\" and a NUL");
  if (file.size() < 8) throw GfxError("the file ends inside its 8-byte header");
  const int packing = file[6];
  if (packing > 1) throw GfxError("packing " + std::to_string(packing) + " is neither raw (0) nor packed (1)");
  std::size_t at = 8;
  for (int k = 1; k < n; ++k) {
    // at never passes the end of the file, here or after a step, so this unsigned subtraction
    // cannot wrap.
    if (file.size() - at < 4)
      throw GfxError("there is no image " + std::to_string(n) + ": the file holds " + std::to_string(k - 1));
    // Summed in 64 bits, so that a size field near the 32-bit limit cannot wrap round to a place
    // inside the file.
    std::uint64_t next = at + 4 + static_cast<std::uint64_t>(le(file, at, 4));
    if (next > file.size()) throw GfxError("the file ends inside image " + std::to_string(k));
    at = static_cast<std::size_t>(next);
  }
  const int number = n < 1 ? 1 : n;
  if (at == file.size()) throw GfxError("there is no image " + std::to_string(number) + " in the file");
  // 8 bytes of size, width and height, then the 768 of the palette; the reads below rely on this
  // check.
  if (file.size() - at < 8 + 768) throw GfxError("the file ends inside image " + std::to_string(number));
  GfxImage img;
  img.width = static_cast<int>(le(file, at + 4, 2)) + 1;
  img.height = static_cast<int>(le(file, at + 6, 2));
  std::copy(file.begin() + static_cast<long>(at) + 8, file.begin() + static_cast<long>(at) + 8 + 768,
            img.palette.begin());
  for (std::uint8_t& v : img.palette) v &= 0x3F;
  std::size_t p = at + 8 + 768;
  const std::string inside = "the file ends inside image " + std::to_string(number);
  const std::size_t w = static_cast<std::size_t>(img.width);
  const std::size_t h = static_cast<std::size_t>(img.height);
  // An image of no rows has no packed data, so its width is not held against it.
  if (packing == 1 && h > 0 && w > static_cast<std::size_t>(gfx_widest_packed))
    throw GfxError("image " + std::to_string(number) + " is packed and " + std::to_string(w) +
                   " wide; packed rows hold at most 255 pixels");
  // The fewest bytes the rows can take: raw, a byte a pixel; packed, two bytes for each run of at
  // most 127 pixels. A header that promises more than the file holds is refused before anything
  // is sized by it.
  const std::size_t least = packing == 0 ? w * h : h * 2 * ((w + 126) / 127);
  // For a packed row 200 wide the least is (200 + 126) / 127 = 2 runs, or 4 bytes.
  if (file.size() - p < least) throw GfxError(inside);
  img.pixels.reserve(w * h);
  for (int y = 0; y < img.height; ++y) {
    if (packing == 0) {
      if (file.size() - p < w) throw GfxError(inside);
      img.pixels.insert(img.pixels.end(), file.begin() + static_cast<long>(p), file.begin() + static_cast<long>(p + w));
      p += w;
      continue;
    }
    std::vector<std::uint8_t> row;
    // A run of length 0 adds no pixels, but each pass takes at least one byte, so the loop ends at
    // the latest with the error at the end of the file.
    while (row.size() < w) {
      if (p >= file.size()) throw GfxError(inside);
      std::uint8_t c = file[p++];
      std::size_t count = c & 0x7F;
      // Top bit set: one byte follows, repeated count times. Clear: count bytes follow, taken as
      // they are.
      if (c & 0x80) {
        if (p >= file.size()) throw GfxError(inside);
        row.insert(row.end(), count, file[p++]);
      } else {
        if (file.size() - p < count) throw GfxError(inside);
        row.insert(row.end(), file.begin() + static_cast<long>(p), file.begin() + static_cast<long>(p + count));
        p += count;
      }
    }
    // A row's last run may give more pixels than the row holds; they are dropped.
    img.pixels.insert(img.pixels.end(), row.begin(), row.begin() + static_cast<long>(w));
  }
  return img;
}

std::vector<std::uint8_t> png_of_gfx_image(const GfxImage& image) {
  if (image.height < 1)
    throw GfxError("the image is " + size_text(image.width, image.height) + ": a PNG holds at least one row");
  std::vector<std::uint8_t> palette(768);
  for (std::size_t i = 0; i < 768; ++i) palette[i] = machine::dac_to_8bit(image.palette[i]);
  return encode_indexed_png(image.width, image.height, image.pixels, palette);
}

}  // namespace tools
