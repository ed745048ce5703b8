// The picture tool's library: PNG pictures to Gfx files and back, and the kit's picture reader
// drawing what it writes.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "formats/gfx_format.h"
#include "formats/png.h"
#include "formats/png_reader.h"
#include "kit/pictures.h"
#include "machine/raster.h"
#include "tests/support/headless_session.h"
#include "tests/support/temp_dir.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using tools::GfxError;
using tools::GfxImage;
using tools::Packing;
using tools::PngError;

// A palette of 256 colours on the DAC's 6-bit levels, each 6-bit value v as round(v * 255 / 63).
Bytes vga_palette() {
  // The products wrap at 64, so entry 65 has the same colour as entry 1 and the 256 entries hold
  // only 64 different colours. An indexed picture therefore keeps its pixels only if its indices
  // are carried over and not rebuilt from the colours. Each value starts as a 6-bit level, which
  // lets the palette survive the trip through the Gfx file exactly.
  Bytes p;
  for (int e = 0; e < 256; ++e)
    for (int k = 0; k < 3; ++k)
      p.push_back(machine::dac_to_8bit(static_cast<std::uint8_t>((e * (k + 1) + 7 * k) & 0x3F)));
  return p;
}

// A w x h picture with long runs (rows of bands) and short ones (a dotted column).
Bytes banded(int w, int h) {
  // In row 0 columns 0 to 2 are 0, column 3 is 255 and columns 4 to 19 are 0 again, a run of 16.
  // The band value steps by 9 every 40 columns and by 1 every 3 rows.
  Bytes px;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px.push_back(static_cast<std::uint8_t>(x % 17 == 3 ? 255 - y : (y / 3) + (x / 40) * 9));
  return px;
}

struct RoundTrip {
  int width, height;
  Packing packing;
  int chosen;  // 0 raw, 1 packed
};

// Sends each picture from PNG to Gfx and back to PNG, then compares it with what went in. With
// Packing::smaller the 320-wide picture must come out raw, because packed rows stop at 255 pixels,
// and the 1x1 picture too, because its one pixel would pack into two bytes.
TEST(GfxPicture, IndexedPngToGfxAndBackKeepsPixelsAndPalette) {
  const RoundTrip cases[] = {
      {255, 200, Packing::smaller, 1}, {255, 200, Packing::raw, 0}, {255, 200, Packing::packed, 1},
      {320, 200, Packing::smaller, 0}, {1, 1, Packing::smaller, 0}, {1, 1, Packing::packed, 1},
      {130, 7, Packing::packed, 1},    {319, 3, Packing::raw, 0},
  };
  for (const RoundTrip& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " packing " << static_cast<int>(c.packing));
    const Bytes pixels = banded(c.width, c.height);
    const Bytes png = tools::encode_indexed_png(c.width, c.height, pixels, vga_palette());
    // Starts at a value that is neither packing, so an encoder that never reports its choice is
    // caught.
    int chosen = -1;
    const Bytes gfx = tools::encode_gfx(tools::gfx_image_from_png(tools::decode_png(png)), c.packing, &chosen);
    EXPECT_EQ(chosen, c.chosen);
    EXPECT_EQ(gfx[6], c.chosen);  // the packing byte
    const tools::PngImage back = tools::decode_png(tools::png_of_gfx_image(tools::decode_gfx(gfx)));
    // Stops here if the colours came back as RGBA, since the pixel and palette comparisons below
    // expect indices.
    ASSERT_TRUE(back.indexed);
    EXPECT_EQ(back.width, c.width);
    EXPECT_EQ(back.height, c.height);
    EXPECT_EQ(back.pixels, pixels);
    Bytes palette;
    // Flattens the triples into 768 bytes; equality also demands that all 256 entries were
    // written, used or not.
    for (const auto& e : back.palette) palette.insert(palette.end(), e.begin(), e.end());
    EXPECT_EQ(palette, vga_palette());
  }
}

TEST(GfxPicture, TrueColourPngGetsAnIndexForEachColourInTheOrderTheyAppear) {
  // 3 x 2: red, green, red / blue, green, white.
  const Bytes rgba = {255, 0, 0,   255, 0, 255, 0, 255, 255, 0,   0,   255,
                      0,   0, 255, 255, 0, 255, 0, 255, 255, 255, 255, 255};
  const GfxImage img = tools::gfx_image_from_png(tools::decode_png(tools::encode_png(3, 2, rgba)));
  // Row by row, red takes index 0, green 1, red is found again as 0, blue takes 2, green is 1
  // again and white takes 3.
  EXPECT_EQ(img.pixels, (Bytes{0, 1, 0, 2, 1, 3}));
  const Bytes want = {63, 0, 0, 0, 63, 0, 0, 0, 63, 63, 63, 63};
  EXPECT_EQ(Bytes(img.palette.begin(), img.palette.begin() + 12), want);
  EXPECT_EQ(img.palette[12], 0);  // the unused entries are black
}

TEST(GfxPicture, EightBitColoursGoToTheNearestSixBitLevel) {
  const Bytes rgba = {0, 2, 3, 255, 4, 5, 6, 255, 250, 251, 255, 255};
  const GfxImage img = tools::gfx_image_from_png(tools::decode_png(tools::encode_png(3, 1, rgba)));
  // The level is v * 63 / 255 rounded: 2 gives 0.49 and becomes 0, 3 gives 0.74 and becomes 1, 6
  // gives 1.48 and stays 1, 250 gives 61.8 and becomes 62.
  EXPECT_EQ(Bytes(img.palette.begin(), img.palette.begin() + 9), (Bytes{0, 0, 1, 1, 1, 1, 62, 62, 63}));
}

// A count byte with the high bit set repeats the one byte after it; without that bit it copies
// that many bytes. So 0x85, 7 is five sevens and 5, 1, 2, 3, 4, 5 is five pixels as they stand.
TEST(GfxPicture, PackedRowsFollowTheRunRules) {
  struct Case {
    const char* what;
    Bytes row;
    Bytes packed;
  };
  // 130 equal pixels need two repeats, 127 + 3, written as 0xFF and 0x83.
  const Bytes long_run(130, 9);
  Bytes copies;
  // Alternating 0 and 1 leaves nothing to repeat, so 129 pixels must split into a copy of 127 and
  // a copy of 2.
  for (int i = 0; i < 129; ++i) copies.push_back(static_cast<std::uint8_t>(i % 2));
  Bytes copies_packed = {127};
  copies_packed.insert(copies_packed.end(), copies.begin(), copies.begin() + 127);
  copies_packed.insert(copies_packed.end(), {2, copies[127], copies[128]});
  const Case cases[] = {
      {"five repeated, five copied", {7, 7, 7, 7, 7, 1, 2, 3, 4, 5}, {0x85, 7, 5, 1, 2, 3, 4, 5}},
      {"two equal pixels stay copies", {1, 1, 2}, {3, 1, 1, 2}},
      {"three make a repeat", {4, 1, 1, 1}, {1, 4, 0x83, 1}},
      {"a repeat is at most 127", long_run, {0xFF, 9, 0x83, 9}},
      {"so is a copy", copies, copies_packed},
      {"one pixel", {42}, {1, 42}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GfxImage img;
    img.width = static_cast<int>(c.row.size());
    img.height = 1;
    img.pixels = c.row;
    EXPECT_EQ(tools::pack_rows(img), c.packed);
    // And the reader's rules give the row back.
    EXPECT_EQ(tools::decode_gfx(tools::encode_gfx(img, Packing::packed)).pixels, c.row);
  }
}

TEST(GfxPicture, RunsDoNotCrossTheEndOfARow) {
  GfxImage img;
  img.width = 4;
  img.height = 2;
  img.pixels = Bytes(8, 5);
  // All eight pixels are equal and would fit one repeat, 0x88, 5, but each row is packed on its
  // own, so a repeat of four is written twice.
  EXPECT_EQ(tools::pack_rows(img), (Bytes{0x84, 5, 0x84, 5}));
}

TEST(GfxPicture, TheSmallerOfRawAndPackedIsChosen) {
  GfxImage noise;
  noise.width = 200;
  noise.height = 10;
  // Neighbouring values always differ, so packing only adds count bytes: a row of 200 needs two
  // copies, 127 + 73, and takes 202 bytes instead of 200.
  for (int i = 0; i < 2000; ++i) noise.pixels.push_back(static_cast<std::uint8_t>(i * 37 % 251));
  int chosen = -1;
  const Bytes raw = tools::encode_gfx(noise, Packing::smaller, &chosen);
  EXPECT_EQ(chosen, 0);
  EXPECT_EQ(raw.size(), 8u + 4 + 4 + 768 + 2000);
  EXPECT_GT(tools::encode_gfx(noise, Packing::packed).size(), raw.size());
  GfxImage flat = noise;
  flat.pixels.assign(2000, 3);
  // The variable still holds 0 from the call above, so the 1 checked next must have been written
  // by this call.
  const Bytes packed = tools::encode_gfx(flat, Packing::smaller, &chosen);
  EXPECT_EQ(chosen, 1);
  EXPECT_EQ(packed.size(), 8u + 4 + 4 + 768 + 10 * 4);  // 127 + 73 a row: two repeats
}

TEST(GfxPicture, PicturesTheFormatCannotHoldAreRefused) {
  struct Case {
    const char* what;
    int width, height, colours;
    const char* message;
  };
  const Case cases[] = {
      {"too wide", 321, 10, 2, "the picture is 321x10, larger than the 320x200 screen"},
      {"too tall", 10, 201, 2, "the picture is 10x201, larger than the 320x200 screen"},
      {"too many colours", 257, 1, 257, "the picture has more than 256 colours, the most a Gfx picture holds"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes rgba;
    // With 257 colours, pixel 256 has red wrapped to 0 and green at 1, which keeps it distinct
    // from pixel 0. That picture is 257x1 and fits the screen, so only its colours can be the
    // reason to refuse it.
    for (int i = 0; i < c.width * c.height; ++i)
      rgba.insert(rgba.end(),
                  {static_cast<std::uint8_t>(i % c.colours), static_cast<std::uint8_t>(i % c.colours / 256), 0, 255});
    try {
      tools::gfx_image_from_png(tools::decode_png(tools::encode_png(c.width, c.height, rgba)));
      ADD_FAILURE() << "accepted";
    } catch (const GfxError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  // One pixel wider than a packed row may be: asking for packed must throw, while asking for the
  // smaller must fall back to raw.
  GfxImage wide;
  wide.width = 256;
  wide.height = 1;
  wide.pixels.assign(256, 0);
  EXPECT_THROW(tools::encode_gfx(wide, Packing::packed), GfxError);
  int chosen = -1;
  tools::encode_gfx(wide, Packing::smaller, &chosen);
  EXPECT_EQ(chosen, 0);
}

// Bytes of a chunk with its length and CRC.
Bytes chunk(const std::string& type, const Bytes& data) {
  Bytes out;
  // The length is big-endian and counts the data alone, not the type or the CRC: 13 bytes of IHDR
  // give 0, 0, 0, 13.
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(data.size() >> s));
  Bytes body(type.begin(), type.end());
  body.insert(body.end(), data.begin(), data.end());
  out.insert(out.end(), body.begin(), body.end());
  // The CRC covers the type and the data but not the length.
  uLong crc = crc32(0L, body.data(), static_cast<uInt>(body.size()));
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(crc >> s));
  return out;
}

// Builds a PNG from header fields and raw scanlines, each row led by its filter byte. Nothing is
// checked for consistency, so the tests can also use it for files that contradict themselves.
Bytes png_of(std::uint32_t w, std::uint32_t h, std::uint8_t depth, std::uint8_t colour, const Bytes& scanlines,
             const Bytes& plte = {}, std::uint8_t interlace = 0) {
  Bytes ihdr;
  for (std::uint32_t v : {w, h})
    for (int s = 24; s >= 0; s -= 8) ihdr.push_back(static_cast<std::uint8_t>(v >> s));
  ihdr.insert(ihdr.end(), {depth, colour, 0, 0, interlace});
  // compressBound gives the worst case, so the buffer is large enough; compress then sets size to
  // the length really used and the rest is trimmed.
  uLongf size = compressBound(static_cast<uLong>(scanlines.size()));
  Bytes z(size);
  compress(z.data(), &size, scanlines.data(), static_cast<uLong>(scanlines.size()));
  z.resize(size);
  Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // Without a palette the second element is empty and adds no bytes, so the file has no PLTE chunk
  // at all.
  for (const Bytes& c :
       {chunk("IHDR", ihdr), plte.empty() ? Bytes{} : chunk("PLTE", plte), chunk("IDAT", z), chunk("IEND", {})})
    out.insert(out.end(), c.begin(), c.end());
  return out;
}

TEST(GfxPicture, PngRowFiltersAndSmallDepthsAreRead) {
  // Two grey rows of 3 pixels, 10 20 30 / 40 50 60, under each filter, each written forwards.
  const Bytes want_grey = {10, 20, 30, 40, 50, 60};
  struct Case {
    const char* what;
    Bytes scanlines;
  };
  // Row 1 has no row above it, so its average counts 0 there: 10 - 0, 20 - 10/2 = 15, 30 - 20/2 =
  // 20.
  const Case cases[] = {
      {"none", {0, 10, 20, 30, 0, 40, 50, 60}},
      {"sub", {1, 10, 10, 10, 1, 40, 10, 10}},
      {"up", {0, 10, 20, 30, 2, 30, 30, 30}},
      {"average", {3, 10, 15, 20, 3, 35, 20, 20}},  // row 2: 40-(0+10)/2, 50-(40+20)/2, 60-(50+30)/2
      {"paeth", {4, 10, 10, 10, 4, 30, 10, 10}},    // row 2: up for x 0, then left (a+b-c nearest a)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const tools::PngImage img = tools::decode_png(png_of(3, 2, 8, 0, c.scanlines));
    ASSERT_FALSE(img.indexed);
    Bytes grey;
    // A picture that is not indexed comes back as four bytes a pixel, RGBA, so every fourth byte
    // is the red, which equals the grey.
    for (std::size_t i = 0; i < img.pixels.size(); i += 4) grey.push_back(img.pixels[i]);
    EXPECT_EQ(grey, want_grey);
  }
  // A 2-bit indexed row of 5 pixels: 3 2 1 0 | 3, packed high bits first.
  const tools::PngImage two =
      tools::decode_png(png_of(5, 1, 2, 3, {0, 0xE4, 0xC0}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  ASSERT_TRUE(two.indexed);
  // 0xE4 is 11 10 01 00 in bits, the first four pixels; the fifth is the top two bits of 0xC0 and
  // the other six are padding.
  EXPECT_EQ(two.pixels, (Bytes{3, 2, 1, 0, 3}));
  EXPECT_EQ(two.palette[3], (std::array<std::uint8_t, 3>{10, 11, 12}));
}

// The same PNG with its zlib stream's last `cut` bytes (of the Adler-32 that ends it) left out.
Bytes png_with_adler_cut(std::size_t cut) {
  const Bytes scanlines = {0, 1, 2};
  uLongf size = compressBound(3);
  Bytes z(size);
  compress(z.data(), &size, scanlines.data(), 3);
  // The cut comes before the chunk is made, so the chunk's length and CRC match the shortened data
  // and only the zlib stream itself is incomplete.
  z.resize(size - cut);
  Bytes ihdr = {0, 0, 0, 2, 0, 0, 0, 1, 8, 0, 0, 0, 0};
  Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  for (const Bytes& c : {chunk("IHDR", ihdr), chunk("IDAT", z), chunk("IEND", {})})
    out.insert(out.end(), c.begin(), c.end());
  return out;
}

// A PNG with `extra` chunks put after its IHDR (the signature and IHDR take 33 bytes).
Bytes with_chunks_after_header(const Bytes& png, const std::vector<Bytes>& extra) {
  // Those 33 bytes are the signature's 8, then 4 of length, 4 of type, 13 of data and 4 of CRC.
  // The new chunks have to follow IHDR, which a PNG must have first.
  Bytes out(png.begin(), png.begin() + 33);
  for (const Bytes& c : extra) out.insert(out.end(), c.begin(), c.end());
  out.insert(out.end(), png.begin() + 33, png.end());
  return out;
}

// What paint programs add (text, the pixel size, gamma, the colour space) changes nothing; an
// unknown chunk that is marked critical is refused.
TEST(GfxPicture, PngsWithAncillaryChunksAreRead) {
  const Bytes plain = png_of(3, 2, 8, 0, {0, 10, 20, 30, 0, 40, 50, 60});
  const tools::PngImage want = tools::decode_png(plain);
  const Bytes text = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 'z', 'a', 'b', 'a'};
  const Bytes phys = {0, 0, 0x0B, 0x13, 0, 0, 0x0B, 0x13, 1};
  const Bytes gama = {0, 0, 0xB1, 0x8F};
  const Bytes srgb = {0};
  const Bytes with = with_chunks_after_header(
      plain, {chunk("tEXt", text), chunk("pHYs", phys), chunk("gAMA", gama), chunk("sRGB", srgb)});
  const tools::PngImage got = tools::decode_png(with);
  EXPECT_EQ(got.width, want.width);
  EXPECT_EQ(got.height, want.height);
  EXPECT_EQ(got.pixels, want.pixels);

  // And the Gfx file the tool writes from it is the plain one's.
  EXPECT_EQ(tools::encode_gfx(tools::gfx_image_from_png(got), Packing::smaller, nullptr),
            tools::encode_gfx(tools::gfx_image_from_png(want), Packing::smaller, nullptr));

  try {
    // The case of the first letter of a chunk's type says whether a reader may skip it: the small
    // t of tEXt marks it ancillary, the capital A of ABCD critical.
    tools::decode_png(with_chunks_after_header(plain, {chunk("ABCD", {1})}));
    ADD_FAILURE() << "an unknown critical chunk was accepted";
  } catch (const PngError& e) {
    EXPECT_STREQ(e.what(), "PNG chunk ABCD is critical and not known here");
  }
}

TEST(GfxPicture, DamagedOrUnreadablePngsGiveAOneLineError) {
  const Bytes good = png_of(2, 1, 8, 0, {0, 1, 2});
  // The checksum is the stream's last four bytes, so the first file loses all of it and the second
  // only half; every pixel is still there in both.
  const Bytes adler_cut = png_with_adler_cut(4), adler_half = png_with_adler_cut(2);
  // A 2x2 header, then one of 2x1 before the image data of 2x1.
  Bytes two_headers = png_of(2, 1, 8, 0, {0, 1, 2});
  const Bytes first = chunk("IHDR", {0, 0, 0, 2, 0, 0, 0, 2, 8, 0, 0, 0, 0});
  // Offset 8 is just after the signature, so the 2x2 header is read first and the 2x1 header that
  // matches the data comes second.
  two_headers.insert(two_headers.begin() + 8, first.begin(), first.end());
  EXPECT_EQ(tools::decode_png(png_with_adler_cut(0)).width, 2);  // the whole stream is read
  Bytes bad_crc = good;
  // The signature, length and type take 16 bytes, so this is the low byte of the width: 2 becomes
  // 3. The size is still a legal one, and the error must name the CRC, not the missing pixel.
  bad_crc[8 + 8 + 3] ^= 1;                     // a byte of IHDR's data
  // The IDAT chunk starts at byte 33 and its data at byte 41, so the chunk promises more than the
  // 50 bytes left.
  Bytes cut(good.begin(), good.begin() + 50);  // inside the IDAT chunk
  struct Case {
    const char* what;
    Bytes file;
    const char* message;
  };
  // Each file is valid but for the fault its message names. A grey row of 3 pixels needs 4 bytes
  // with its filter byte, so 3 are too few; a palette of three bytes is a single entry, so index 1
  // at pixel (1, 0) is past it.
  const Case cases[] = {
      {"not a PNG", {'G', 'I', 'F', '8', '9', 'a', 0, 0}, "not a PNG file"},
      {"a wrong CRC", bad_crc, "damaged PNG: the CRC of its IHDR chunk is wrong"},
      {"cut short", cut, "damaged PNG: a chunk runs past the end of the file"},
      {"too few pixels", png_of(3, 1, 8, 0, {0, 1, 2}), "damaged PNG: its image data is 3 bytes, not 4"},
      {"a bad filter", png_of(2, 1, 8, 0, {9, 1, 2}), "damaged PNG: row 0 has filter type 9"},
      {"interlaced", png_of(2, 1, 8, 0, {0, 1, 2}, {}, 1),
       "interlaced PNGs are not read here: save it without interlace"},
      {"no palette", png_of(2, 1, 8, 3, {0, 1, 2}), "damaged PNG: an indexed image without a palette"},
      {"past the palette", png_of(2, 1, 8, 3, {0, 0, 1}, {1, 2, 3}), "damaged PNG: pixel (1, 0) is past its palette"},
      {"transparent", tools::encode_png(1, 1, {1, 2, 3, 4}),
       "the PNG has transparent pixels, which a Gfx picture cannot hold"},
      {"the Adler-32 cut short", adler_cut, "damaged PNG: its image data ends before its checksum"},
      {"the Adler-32 cut in half", adler_half, "damaged PNG: its image data ends before its checksum"},
      {"larger than is read at all", png_of(16385, 1, 8, 0, {0, 1}),
       "a PNG of 16385x1 pixels is not read here (at most 16384x16384)"},
      {"no pixels", png_of(0, 1, 8, 0, {0}), "a PNG of 0x1 pixels is not read here (at most 16384x16384)"},
      {"a second header", two_headers, "damaged PNG: it has a second IHDR chunk"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      tools::decode_png(c.file);
      ADD_FAILURE() << "accepted";
    } catch (const PngError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(GfxPicture, DamagedGfxFilesGiveAOneLineError) {
  GfxImage img;
  img.width = 4;
  img.height = 2;
  img.pixels = {1, 1, 1, 1, 2, 3, 4, 5};
  // The rows pack to 0x84, 1 and 4, 2, 3, 4, 5, so dropping the last byte cuts into the second
  // row's copy.
  const Bytes packed = tools::encode_gfx(img, Packing::packed);
  Bytes other_packing = packed;
  other_packing[6] = 2;
  // 784 bytes of header and palette, the size fields at their largest and nothing after.
  Bytes huge_raw = {'G', 'f', 'x', 0, 1, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
  huge_raw.resize(8 + 8 + 768);
  Bytes huge_packed = huge_raw;
  huge_packed[6] = 1;
  // The width is stored less one, low byte first, so 254 and 0 mean 255, the widest a packed row
  // may be; the height in the next two bytes is stored as it is.
  huge_packed[12] = 254;
  huge_packed[13] = 0;
  huge_packed.insert(huge_packed.end(), 100, 0x80 | 127);  // far fewer bytes than the rows need
  struct Case {
    const char* what;
    Bytes file;
    int n;
    const char* message;
  };
  // The image number counts from 1. Asking for the one just after the last and asking for one
  // further on give different messages, hence the cases for 2 and 4.
  const Case cases[] = {
      {"no magic", {'G', 'F', 'X', 0, 1, 0, 0, 0}, 1, "not a Gfx file: it does not begin with \"Gfx\" and a NUL"},
      {"the magic, then cut in the header", {'G', 'f', 'x', 0, 1, 0, 0}, 1, "the file ends inside its 8-byte header"},
      {"too short for the magic", {'G', 'f'}, 1, "not a Gfx file: it does not begin with \"Gfx\" and a NUL"},
      {"a header promising 65536x65535 raw pixels", huge_raw, 1, "the file ends inside image 1"},
      {"a header promising 255x65535 packed pixels", huge_packed, 1, "the file ends inside image 1"},
      {"packing 2", other_packing, 1, "packing 2 is neither raw (0) nor packed (1)"},
      {"cut in the rows", Bytes(packed.begin(), packed.end() - 1), 1, "the file ends inside image 1"},
      {"cut in the palette", Bytes(packed.begin(), packed.begin() + 100), 1, "the file ends inside image 1"},
      {"past the last", packed, 2, "there is no image 2 in the file"},
      {"far past it", packed, 4, "there is no image 4: the file holds 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      tools::decode_gfx(c.file, c.n);
      ADD_FAILURE() << "accepted";
    } catch (const GfxError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  EXPECT_EQ(tools::decode_gfx(packed, 0).pixels, img.pixels);  // 0 is the first, as the reader has it
}

// The sizes are checked before anything is sized by them: under a limit of the address space far
// below what the headers ask for, each is refused with its line instead of failing to allocate.
TEST(GfxPicture, SizesAreCheckedBeforeAnythingIsAllocated) {
  // 16384x16384 16-bit RGBA would take 2 GB to inflate; the Gfx header 4.29 GB to hold.
  Bytes ihdr = {0, 0, 0x40, 0, 0, 0, 0x40, 0, 16, 6, 0, 0, 0};
  // Sixteen zeros are no zlib stream, so any attempt to inflate them would end in another error;
  // the size message proves that the header alone was judged.
  Bytes z(16, 0);
  Bytes big_png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  for (const Bytes& c : {chunk("IHDR", ihdr), chunk("IDAT", z), chunk("IEND", {})})
    big_png.insert(big_png.end(), c.begin(), c.end());
  try {
    tools::gfx_image_from_png_file(big_png);
    ADD_FAILURE() << "accepted";
  } catch (const GfxError& e) {
    EXPECT_STREQ(e.what(), "the picture is 16384x16384, larger than the 320x200 screen");
  }
  // One pixel past the screen is refused from the header too, by the reader's own limit.
  try {
    // 322 bytes are one filter byte and 321 pixels, so the data fits its header and only the limit
    // passed in can refuse the picture.
    tools::decode_png(png_of(321, 1, 8, 0, Bytes(322, 0)), {320, 200});
    ADD_FAILURE() << "accepted";
  } catch (const PngError& e) {
    EXPECT_STREQ(e.what(), "a PNG of 321x1 pixels is not read here (at most 320x200)");
  }
  EXPECT_THROW(tools::png_size({1, 2, 3}), PngError);
  EXPECT_EQ(tools::png_size(png_of(7, 9, 8, 0, Bytes(8 * 9, 0))).width, 7);
  EXPECT_EQ(tools::png_size(png_of(7, 9, 8, 0, Bytes(8 * 9, 0))).height, 9);
  // A small picture goes through the same entry point, which shows that the size check lets good
  // files pass.
  EXPECT_EQ(tools::gfx_image_from_png_file(png_of(2, 1, 8, 0, {0, 1, 2})).width, 2);
}

TEST(GfxPicture, AnImageOfNoRowsIsRefusedForAPngInItsLine) {
  GfxImage img;
  img.width = 4;
  img.height = 1;
  img.pixels = {1, 2, 3, 4};
  Bytes file = tools::encode_gfx(img, Packing::raw);
  file[14] = 0;  // the height: the reader takes it and draws nothing
  // The four pixel bytes go, and the count at byte 8 drops by the same four, so the file agrees
  // with its height of 0 and decodes without an error.
  file.resize(file.size() - 4);
  file[8] = static_cast<std::uint8_t>(file[8] - 4);
  const GfxImage none = tools::decode_gfx(file);
  EXPECT_EQ(none.height, 0);
  try {
    tools::png_of_gfx_image(none);
    ADD_FAILURE() << "accepted";
  } catch (const GfxError& e) {
    EXPECT_STREQ(e.what(), "the image is 4x0: a PNG holds at least one row");
  }
}

struct PictureDeleter {
  void operator()(Picture* p) const { delete p; }
};

// Writes each picture to a file, has Picture load and show it, and compares the whole screen and
// then the DAC with the image it came from. The packed cases stay within 255 columns, the limit of
// a packed row.
TEST(GfxPicture, TheKitsReaderDrawsWhatTheToolWrites) {
  const struct {
    int width, height;
    Packing packing;
  } cases[] = {
      {255, 200, Packing::packed}, {255, 200, Packing::raw}, {99, 50, Packing::packed}, {319, 120, Packing::raw}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " packing " << static_cast<int>(c.packing));
    // Each case gets its own session and directory, so no pixel or colour from the case before can
    // pass for a result.
    test::HeadlessSession s;
    test::TempDir dir;
    GfxImage img = tools::gfx_image_from_png(
        tools::decode_png(tools::encode_indexed_png(c.width, c.height, banded(c.width, c.height), vga_palette())));
    const std::string name = dir.write("picture.gfx", tools::encode_gfx(img, c.packing));
    // Mode 0x13 is 320x200 with one byte a pixel, which is why the checks below index the frame
    // buffer as y * 320 + x.
    pc::set_video_mode(0x13);
    std::unique_ptr<Picture, PictureDeleter> p(new (std::nothrow) Picture(name.c_str()));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->status, 1);
    p->show(1);
    // An odd width is centred on column 160, the height on row 100.
    const int left = 160 - (c.width - 1) / 2, top = 100 - c.height / 2;
    const std::uint8_t* fb = pc::frame_buffer();
    int wrong = 0;
    // The whole screen is compared, not just the picture: the 99x50 one covers columns 111 to 209
    // and rows 75 to 124, and everything around it must be 0.
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 320; ++x) {
        bool inside = x >= left && x < left + c.width && y >= top && y < top + c.height;
        std::uint8_t want = inside ? img.pixels[static_cast<std::size_t>((y - top) * c.width + (x - left))] : 0;
        // Every wrong pixel is counted but only the first three are reported, so a misplaced
        // picture does not print thousands of lines.
        if (fb[y * 320 + x] != want && wrong++ < 3) ADD_FAILURE() << "pixel (" << x << ", " << y << ")";
      }
    EXPECT_EQ(wrong, 0);
    // The colours are compared at level 63, where each is scaled by 63/64 and rounded down: 63
    // becomes 62, 32 becomes 31 and 0 stays 0.
    p->set_level(63);
    for (int e = 0; e < 256; ++e) {
      const machine::Rgb got = s.machine.video().dac().reg(static_cast<std::uint8_t>(e));
      EXPECT_EQ(got.r, img.palette[e * 3u] * 63 / 64) << e;
      EXPECT_EQ(got.b, img.palette[e * 3u + 2] * 63 / 64) << e;
    }
  }
}

}  // namespace
