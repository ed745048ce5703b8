// Small "Gfx" picture files for the picture reader's tests, written byte by byte: the 8-byte
// header, then image records of a size field, the width field, the height, a palette and the rows.
#pragma once

#include <cstdint>
#include <vector>

namespace test {

using Bytes = std::vector<std::uint8_t>;

inline void put16(Bytes& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

inline void put32(Bytes& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

inline Bytes gfx_header(std::uint8_t status, std::uint8_t packing, std::uint8_t header5 = 0x55,
                        std::uint8_t header7 = 0x77) {
  return Bytes{'G', 'f', 'x', 0, status, header5, packing, header7};
}

// A palette whose entry e is (e, e + 21, e + 42) kept to 6 bits, shifted by `seed`, so that the
// palettes of different images differ.
inline Bytes gfx_palette(std::uint8_t seed = 0) {
  Bytes p;
  for (int e = 0; e < 256; ++e)
    for (int k = 0; k < 3; ++k) p.push_back(static_cast<std::uint8_t>((e + 21 * k + seed) & 0x3F));
  return p;
}

// One record: its size field counts what follows it, the fields, the palette, the rows and
// `padding` bytes more (which a reader skipping by size fields must step over).
inline Bytes gfx_record(std::uint16_t width_field, std::uint16_t height, const Bytes& palette, const Bytes& rows,
                        std::size_t padding = 0) {
  Bytes out;
  put32(out, static_cast<std::uint32_t>(4 + palette.size() + rows.size() + padding));
  put16(out, width_field);
  put16(out, height);
  out.insert(out.end(), palette.begin(), palette.end());
  out.insert(out.end(), rows.begin(), rows.end());
  out.insert(out.end(), padding, 0xAA);
  return out;
}

inline Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Raw rows of w x h pixels, pixel (x, y) = f(x, y).
template <typename F>
Bytes raw_rows(int w, int h, F f) {
  Bytes out;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out.push_back(static_cast<std::uint8_t>(f(x, y)));
  return out;
}

}  // namespace test
