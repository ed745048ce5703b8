/*
 * Builds still PNGs in memory from RGBA or indexed pixels and shares its chunk and packing helpers
 * with other encoders. Both encoders check the sizes, let pack compress the rows, then append
 * chunks to one growing vector: signature and IHDR, a palette for indexed images, one IDAT and an
 * empty IEND. Bad sizes and zlib failures are thrown, while write_png reports a failed write as
 * false.
 */
#include "formats/png.h"

#include <zlib.h>

#include <fstream>
#include <stdexcept>

namespace tools {

namespace {

// The signature and IHDR of an 8-bit image of `colour_type`.
std::vector<std::uint8_t> start(int width, int height, std::uint8_t colour_type) {
  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  put_be32(header, static_cast<std::uint32_t>(width));
  put_be32(header, static_cast<std::uint32_t>(height));
  header.insert(header.end(), {8, colour_type, 0, 0, 0});  // 8 bits a sample, deflate, no filter set, no interlace
  put_chunk(out, "IHDR", header);
  return out;
}

// The rows of `stride` bytes, each filtered with "none", packed by zlib.
std::vector<std::uint8_t> pack(std::size_t stride, int height, const std::vector<std::uint8_t>& samples) {
  std::vector<std::uint8_t> raw;
  // Each row takes one byte more than its pixels, for the filter type: 3x2 RGBA has a stride of 12
  // and fills 26 bytes.
  raw.reserve((stride + 1) * height);
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);  // filter type: none
    raw.insert(raw.end(), samples.begin() + static_cast<long>(y * stride),
               samples.begin() + static_cast<long>((y + 1) * stride));
  }
  // compressBound gives the worst case, so the buffer is large enough for any input. compress2
  // then replaces packed_size with the length used, and the resize cuts off the rest.
  uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<std::uint8_t> packed(packed_size);
  if (compress2(packed.data(), &packed_size, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK)
    throw std::runtime_error("png: zlib failed");
  packed.resize(packed_size);
  return packed;
}

}  // namespace

void put_be32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void put_chunk(std::vector<std::uint8_t>& out, const char type[4], const std::vector<std::uint8_t>& data) {
  put_be32(out, static_cast<std::uint32_t>(data.size()));
  // Marks the spot after the length, because the checksum covers the type and the data but not the
  // length. For an empty IEND it covers just the four type letters.
  std::size_t begin = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, out.data() + begin, static_cast<uInt>(out.size() - begin));
  put_be32(out, static_cast<std::uint32_t>(crc));
}

// Colour type 6 is RGB with alpha, 4 bytes a pixel, matching the stride packed_rows uses.
std::vector<std::uint8_t> png_start(int width, int height) { return start(width, height, 6); }

std::vector<std::uint8_t> packed_rows(int width, int height, const std::vector<std::uint8_t>& rgba) {
  // The signs are tested first, so a negative size never reaches the cast to an unsigned type.
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4)
    throw std::invalid_argument("png: the pixels do not match the size");
  return pack(static_cast<std::size_t>(width) * 4, height, rgba);
}

std::vector<std::uint8_t> encode_png(int width, int height, const std::vector<std::uint8_t>& rgba) {
  std::vector<std::uint8_t> packed = packed_rows(width, height, rgba);
  std::vector<std::uint8_t> out = png_start(width, height);
  put_chunk(out, "IDAT", packed);
  put_chunk(out, "IEND", {});
  return out;
}

std::vector<std::uint8_t> encode_indexed_png(int width, int height, const std::vector<std::uint8_t>& pixels,
                                             const std::vector<std::uint8_t>& palette) {
  if (width <= 0 || height <= 0 || pixels.size() != static_cast<std::size_t>(width) * height)
    throw std::invalid_argument("encode_indexed_png: the pixels do not match the size");
  if (palette.empty() || palette.size() > 768 || palette.size() % 3 != 0)
    throw std::invalid_argument("encode_indexed_png: a palette is 1 to 256 entries of 3 bytes");
  std::vector<std::uint8_t> packed = pack(static_cast<std::size_t>(width), height, pixels);
  // Colour type 3 makes each sample an index into PLTE, which has to come before IDAT.
  std::vector<std::uint8_t> out = start(width, height, 3);
  put_chunk(out, "PLTE", palette);
  put_chunk(out, "IDAT", packed);
  put_chunk(out, "IEND", {});
  return out;
}

bool write_png(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
  // The picture is encoded before the file is opened, so a size error leaves an existing file as
  // it was.
  std::vector<std::uint8_t> png = encode_png(width, height, rgba);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  return static_cast<bool>(out);
}

}  // namespace tools
