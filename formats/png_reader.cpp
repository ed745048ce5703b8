/*
 * Turns the bytes of a PNG into pixels, and leaves by a PngError at the first thing it cannot
 * take. decode_png walks the chunks once, collecting palette, transparency and the joined IDAT
 * bytes; inflate_all then unpacks these, unfilter undoes the row filters, and a last loop brings
 * each sample to 8 bits. The order matters: the size limit is checked at IHDR, and colour type and
 * depth before any row size is worked out from them, since the later steps index their buffers on
 * the strength of those checks.
 */
#include "formats/png_reader.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace tools {

namespace {

const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
std::uint32_t be32(const std::uint8_t* p) {
  // The shifted bytes are widened to unsigned first: as a plain int, a first byte of 0x80 or more
  // would not fit after a shift by 24.
  return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

[[noreturn]] void fail(const std::string& what) { throw PngError(what); }

struct Header {
  std::uint32_t width = 0, height = 0;
  int depth = 0, colour = 0, interlace = 0;
};

// Samples in a pixel. 0 means a colour type outside these five, which decode_png refuses before it
// computes any size.
int channels(int colour) {
  switch (colour) {
    case 0: return 1;  // grey
    case 2: return 3;  // red, green, blue
    case 3: return 1;  // palette index
    case 4: return 2;  // grey, alpha
    case 6: return 4;  // red, green, blue, alpha
  }
  return 0;
}

// The last line accepts any colour not named above it, so channels() must have ruled out unknown
// types first, as decode_png does.
bool depth_allowed(int colour, int depth) {
  if (colour == 3) return depth == 1 || depth == 2 || depth == 4 || depth == 8;
  if (colour == 0) return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
  return depth == 8 || depth == 16;
}

std::string size_text(std::uint32_t w, std::uint32_t h) { return std::to_string(w) + "x" + std::to_string(h); }

// `expected` comes from the header, and the output buffer never grows past it: a small stream that
// unpacks to far more cannot use up memory.
std::vector<std::uint8_t> inflate_all(const std::vector<std::uint8_t>& packed, std::size_t expected) {
  std::vector<std::uint8_t> out(expected);
  z_stream z{};
  if (inflateInit(&z) != Z_OK) fail("zlib would not start");
  z.next_in = const_cast<Bytef*>(packed.data());
  z.avail_in = static_cast<uInt>(packed.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  int rc = inflate(&z, Z_FINISH);
  std::size_t got = out.size() - z.avail_out;
  const uInt left = z.avail_in;
  inflateEnd(&z);
  // A stream that fills the image and still has input is read as far as the image goes, as the
  // common readers do; one whose input ran out before its end lacks its Adler-32 (or more).
  if (rc == Z_BUF_ERROR && got == expected && left == 0) fail("damaged PNG: its image data ends before its checksum");
  if (rc != Z_STREAM_END && !(rc == Z_BUF_ERROR && got == expected))
    fail("damaged PNG: its image data does not inflate");
  // Reached when the stream ends properly but too soon, for example after 90 of 100 bytes; without
  // this the missing rows would pass as zeros.
  if (got != expected)
    fail("damaged PNG: its image data is " + std::to_string(got) + " bytes, not " + std::to_string(expected));
  return out;
}

// Picks the neighbour nearest to a + b - c; ties go to a, then b. With a = 10, b = 20, c = 12 the
// estimate is 18, the distances are 8, 2 and 6, and the result is 20.
int paeth(int a, int b, int c) {
  int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// Undoes each row's filter in place; returns the rows without their filter bytes.
std::vector<std::uint8_t> unfilter(std::vector<std::uint8_t>& data, std::size_t stride, std::size_t rows,
                                   std::size_t bpp) {
  std::vector<std::uint8_t> out(stride * rows);
  for (std::size_t y = 0; y < rows; ++y) {
    // A row takes stride + 1 bytes in `data`, its filter type first, but only stride bytes in
    // `out`.
    std::uint8_t type = data[y * (stride + 1)];
    const std::uint8_t* in = &data[y * (stride + 1) + 1];
    std::uint8_t* row = &out[y * stride];
    const std::uint8_t* up = y ? &out[(y - 1) * stride] : nullptr;
    for (std::size_t x = 0; x < stride; ++x) {
      // a is the byte one pixel to the left, b the one above, c the one above and left; outside
      // the image they count as 0. They are read from rows already restored, so the loops must run
      // top down and left to right.
      int a = x >= bpp ? row[x - bpp] : 0, b = up ? up[x] : 0, c = (up && x >= bpp) ? up[x - bpp] : 0;
      int v = in[x];
      switch (type) {
        case 0: break;
        case 1: v += a; break;
        case 2: v += b; break;
        case 3: v += (a + b) / 2; break;
        case 4: v += paeth(a, b, c); break;
        default: fail("damaged PNG: row " + std::to_string(y) + " has filter type " + std::to_string(type));
      }
      // The sum is kept modulo 256, as the filters require: 200 + 100 gives 44.
      row[x] = static_cast<std::uint8_t>(v);
    }
  }
  return out;
}

}  // namespace

PngSize png_size(const std::vector<std::uint8_t>& file) {
  if (file.size() < 8 || !std::equal(signature, signature + 8, file.begin())) fail("not a PNG file");
  // Signature, chunk length and type, then the 13 bytes of IHDR data: 29 bytes are enough, and the
  // CRC is not looked at here.
  if (file.size() < 8 + 8 + 13 || be32(&file[8]) != 13 || !std::equal(file.begin() + 12, file.begin() + 16, "IHDR"))
    fail("damaged PNG: it does not begin with IHDR");
  const std::uint32_t w = be32(&file[16]), h = be32(&file[20]);
  // The fields are unsigned 32-bit. Without the clamp 0x80000000 could come out as a negative int
  // and slip under a caller's upper limit.
  const auto clamp = [](std::uint32_t v) { return static_cast<int>(std::min<std::uint32_t>(v, 0x7FFFFFFF)); };
  return {clamp(w), clamp(h)};
}

PngImage decode_png(const std::vector<std::uint8_t>& file, PngSize largest) {
  if (file.size() < 8 || !std::equal(signature, signature + 8, file.begin())) fail("not a PNG file");
  Header h;
  bool have_header = false, ended = false;
  std::vector<std::uint8_t> idat;
  std::vector<std::array<std::uint8_t, 3>> palette;
  std::vector<std::uint8_t> transparency;
  std::size_t at = 8;
  while (!ended) {
    // Length, type and CRC take 12 bytes even in an empty chunk. `at` never passes the end of the
    // file, so this subtraction and the next cannot wrap.
    if (file.size() - at < 12) fail("damaged PNG: it ends before its IEND chunk");
    std::uint32_t length = be32(&file[at]);
    if (length > file.size() - at - 12) fail("damaged PNG: a chunk runs past the end of the file");
    std::string type(file.begin() + static_cast<long>(at) + 4, file.begin() + static_cast<long>(at) + 8);
    const std::uint8_t* data = &file[at + 8];
    // The CRC covers the type and the data but not the length field, hence the start at byte 4 and
    // the 4 + length bytes.
    uLong crc = crc32(0L, &file[at + 4], 4 + length);
    if (be32(data + length) != crc) fail("damaged PNG: the CRC of its " + type + " chunk is wrong");
    if (type == "IHDR") {
      // One header only: a second could give another size than the one checked from the first.
      if (have_header) fail("damaged PNG: it has a second IHDR chunk");
      if (length != 13) fail("damaged PNG: its IHDR chunk is " + std::to_string(length) + " bytes");
      h.width = be32(data);
      h.height = be32(data + 4);
      h.depth = data[8];
      h.colour = data[9];
      h.interlace = data[12];
      have_header = true;
      // Checked here, before the image data is even gathered.
      if (h.width == 0 || h.height == 0 || h.width > static_cast<std::uint32_t>(largest.width) ||
          h.height > static_cast<std::uint32_t>(largest.height))
        fail("a PNG of " + size_text(h.width, h.height) + " pixels is not read here (at most " +
             size_text(static_cast<std::uint32_t>(largest.width), static_cast<std::uint32_t>(largest.height)) + ")");
    } else if (!have_header) {
      fail("damaged PNG: it does not begin with IHDR");
    } else if (type == "PLTE") {
      if (length % 3 != 0 || length == 0 || length > 768)
        fail("damaged PNG: its palette is " + std::to_string(length) + " bytes");
      for (std::uint32_t i = 0; i < length; i += 3) palette.push_back({data[i], data[i + 1], data[i + 2]});
    } else if (type == "tRNS") {
      // Kept raw until the whole file is walked: its meaning depends on the colour type, one alpha
      // per palette entry for indexed images, a single colour for grey and true colour.
      transparency.assign(data, data + length);
    } else if (type == "IDAT") {
      // One zlib stream may be split over several IDAT chunks at any byte, so the pieces are
      // joined before inflating.
      idat.insert(idat.end(), data, data + length);
    } else if (type == "IEND") {
      ended = true;
    } else if (!(type[0] & 0x20)) {
      // Bit 0x20 makes the first letter lower case, which marks a chunk that may be ignored: tEXt
      // is skipped here, an unknown upper-case one is an error.
      fail("PNG chunk " + type + " is critical and not known here");
    }
    at += 12 + length;
  }
  if (!have_header) fail("damaged PNG: no IHDR chunk");
  if (channels(h.colour) == 0 || !depth_allowed(h.colour, h.depth))
    fail("damaged PNG: colour type " + std::to_string(h.colour) + " with " + std::to_string(h.depth) + " bits");
  if (h.interlace != 0) fail("interlaced PNGs are not read here: save it without interlace");
  if (h.colour == 3 && palette.empty()) fail("damaged PNG: an indexed image without a palette");
  if (idat.empty()) fail("damaged PNG: no image data");

  const std::size_t bits = static_cast<std::size_t>(channels(h.colour)) * h.depth;
  // Rows are padded to whole bytes: 5 pixels of 2 bits are 10 bits, so 2 bytes.
  const std::size_t stride = (h.width * bits + 7) / 8;
  // The filters' step to the left: 6 bytes for 16-bit true colour, and 1 where several pixels
  // share a byte.
  const std::size_t bpp = bits >= 8 ? bits / 8 : 1;
  std::vector<std::uint8_t> filtered = inflate_all(idat, (stride + 1) * h.height);
  std::vector<std::uint8_t> rows = unfilter(filtered, stride, h.height, bpp);

  PngImage img;
  img.width = static_cast<int>(h.width);
  img.height = static_cast<int>(h.height);
  const std::size_t n = static_cast<std::size_t>(h.width) * h.height;
  // Sample k of row y, at any depth; 16-bit samples keep their high byte.
  auto sample = [&](std::size_t y, std::size_t k) -> unsigned {
    const std::uint8_t* row = &rows[y * stride];
    if (h.depth == 8) return row[k];
    if (h.depth == 16) return row[2 * k];
    std::size_t bit = k * h.depth;
    unsigned mask = (1u << h.depth) - 1;
    // The leftmost sample sits in the highest bits. At depth 2, sample 1 starts at bit 2, so the
    // byte is shifted right by 8 - 2 - 2 = 4.
    return (row[bit / 8] >> (8 - h.depth - bit % 8)) & mask;
  };
  if (h.colour == 3) {
    img.indexed = true;
    img.palette = palette;
    img.pixels.resize(n);
    for (std::size_t y = 0; y < h.height; ++y)
      for (std::size_t x = 0; x < h.width; ++x) {
        unsigned v = sample(y, x);
        // Checked for each pixel, so every index in a returned image has a palette entry.
        if (v >= palette.size())
          fail("damaged PNG: pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is past its palette");
        img.pixels[y * h.width + x] = static_cast<std::uint8_t>(v);
      }
    // The list may be shorter than the palette, the remaining entries being opaque. A list of
    // nothing but 255 changes nothing and is accepted.
    for (std::size_t i = 0; i < transparency.size() && i < palette.size(); ++i)
      if (transparency[i] != 255) fail("the PNG has transparent colours, which a Gfx picture cannot hold");
    return img;
  }
  if (!transparency.empty()) fail("the PNG has a transparent colour, which a Gfx picture cannot hold");
  img.pixels.resize(n * 4);
  const int c = channels(h.colour);
  // Spreads small grey depths over 0 to 255: at 2 bits the factor is 85, giving 0, 85, 170 and
  // 255. The depths of 8 and 16 need no scaling.
  const unsigned grey_scale = h.depth < 8 ? 255u / ((1u << h.depth) - 1) : 1u;
  for (std::size_t y = 0; y < h.height; ++y)
    for (std::size_t x = 0; x < h.width; ++x) {
      std::uint8_t* p = &img.pixels[(y * h.width + x) * 4];
      std::size_t k = x * static_cast<std::size_t>(c);
      if (h.colour == 0 || h.colour == 4) {
        p[0] = p[1] = p[2] = static_cast<std::uint8_t>(sample(y, k) * grey_scale);
        p[3] = h.colour == 4 ? static_cast<std::uint8_t>(sample(y, k + 1)) : 255;
      } else {
        for (int i = 0; i < 3; ++i) p[i] = static_cast<std::uint8_t>(sample(y, k + i));
        p[3] = h.colour == 6 ? static_cast<std::uint8_t>(sample(y, k + 3)) : 255;
      }
      if (p[3] != 255) fail("the PNG has transparent pixels, which a Gfx picture cannot hold");
    }
  return img;
}

}  // namespace tools
