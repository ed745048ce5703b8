/*
 * Encodes a 3 x 2 RGBA image and walks the result as a reader would: the signature first, then
 * chunk after chunk, each placed by the length of the one before. The walk checks every CRC and
 * keeps the IDAT data, which is then inflated and compared with the pixels row by row. A second
 * test covers a buffer of the wrong size.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <vector>

#include "formats/png.h"

namespace {

std::uint32_t be32(const std::vector<std::uint8_t>& d, std::size_t at) {
  return std::uint32_t(d[at]) << 24 | d[at + 1] << 16 | d[at + 2] << 8 | d[at + 3];
}

TEST(Png, ChunksCarryTheImageAndTheirCrcs) {
  const std::vector<std::uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0,  255, 255,
                                          1,   2, 3, 4,   5, 6,   7, 8,   9, 10, 11,  12};  // 3 x 2
  std::vector<std::uint8_t> png = tools::encode_png(3, 2, rgba);
  const std::vector<std::uint8_t> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  ASSERT_TRUE(std::equal(signature.begin(), signature.end(), png.begin()));

  std::vector<std::string> types;
  std::vector<std::uint8_t> idat;
  std::size_t at = 8;
  while (at < png.size()) {
    std::uint32_t length = be32(png, at);
    std::string type(png.begin() + at + 4, png.begin() + at + 8);
    types.push_back(type);
    // The CRC covers the type and the data but not the length field, hence 4 + length bytes.
    uLong crc = crc32(0L, png.data() + at + 4, 4 + length);
    EXPECT_EQ(be32(png, at + 8 + length), crc) << type;
    if (type == "IHDR") {
      EXPECT_EQ(be32(png, at + 8), 3u);
      EXPECT_EQ(be32(png, at + 12), 2u);
      EXPECT_EQ(png[at + 16], 8);  // bits a sample
      EXPECT_EQ(png[at + 17], 6);  // RGBA
    }
    if (type == "IDAT") idat.assign(png.begin() + at + 8, png.begin() + at + 8 + length);
    // Length, type and CRC take 4 bytes each: a 13-byte IHDR at 8 puts the next chunk at 33.
    at += 12 + length;
  }
  EXPECT_EQ(at, png.size());
  EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));

  // Each of the 2 rows is a filter byte and 3 x 4 bytes of pixels, 26 in all, so the second row's
  // filter is at 13.
  std::vector<std::uint8_t> raw(2 * (1 + 12));
  uLongf raw_size = raw.size();
  ASSERT_EQ(uncompress(raw.data(), &raw_size, idat.data(), idat.size()), Z_OK);
  ASSERT_EQ(raw_size, raw.size());
  EXPECT_EQ(raw[0], 0);  // filter none
  EXPECT_EQ(raw[13], 0);
  EXPECT_TRUE(std::equal(raw.begin() + 1, raw.begin() + 13, rgba.begin()));
  EXPECT_TRUE(std::equal(raw.begin() + 14, raw.end(), rgba.begin() + 12));
}

TEST(Png, RefusesPixelsThatDoNotMatchTheSize) {
  // 2 x 2 pixels need 16 bytes; 12 are given.
  EXPECT_THROW(tools::encode_png(2, 2, std::vector<std::uint8_t>(12)), std::invalid_argument);
}

}  // namespace
