// The sixel encoder, read back by a small decoder of the test's own: every pixel placed, in its
// colour as the percents give it back, however the image is cut and enlarged.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "hosts/terminal/pictures/sixel.h"
#include "tests/hosts/terminal/pictures/sixel_reading.h"

namespace {

using hosts::terminal::encode_sixel;
using hosts::terminal::sixel_percent;
using machine::Image;

// An image as the checks below need it: pixels looked up by place, so that one painted a second
// time shows up as a count.
struct Decoded {
  int width = 0, height = 0;                  // from the raster attributes
  std::map<std::pair<int, int>, int> pixels;  // (x, y) -> register, for each pixel given a colour
  std::map<int, std::uint32_t> colours;       // register -> the percents as 0xRRGGBB of percents
  int painted_twice = 0;
};

Decoded decode(const std::string& s) {
  Decoded d;
  EXPECT_EQ(s.rfind("\x1bP9;1;0q", 0), 0u) << "not a sixel image with 1:1 pixels and unpainted pixels left alone";
  EXPECT_EQ(s.substr(s.size() - 2), "\x1b\\");
  const std::size_t q = s.find('q') + 1;
  // Cuts off the introducer up to its q and the two bytes of the ST, leaving what read_sixel
  // takes.
  const test::SixelImage image = test::read_sixel(std::string_view(s).substr(q, s.size() - 2 - q));
  EXPECT_EQ(image.pan, 1);
  EXPECT_EQ(image.pad, 1);
  d.width = image.width;
  d.height = image.height;
  for (const auto& [reg, p] : image.percents)
    d.colours[reg] = static_cast<std::uint32_t>(p[0] << 16 | p[1] << 8 | p[2]);
  // emplace keeps the first register at a place and refuses a later one, which is then counted.
  for (const test::SixelImage::Pixel& p : image.pixels)
    if (!d.pixels.emplace(std::make_pair(p.x, p.y), p.reg).second) ++d.painted_twice;
  return d;
}

// What a percent gives back where the terminal rounds it.
int back(int percent) { return (percent * 255 + 50) / 100; }

// Each channel takes one of eight levels by a pattern of its own, so neighbours differ across and
// down. That makes at most 512 colours, fewer than the 1024 registers allowed where this picture
// is used, so no pixel has to settle for a near colour.
Image test_picture(int w, int h) {
  Image img{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h * 4))};
  constexpr std::uint8_t levels[] = {0, 85, 170, 255, 4, 24, 65, 251};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &img.rgba[static_cast<std::size_t>((y * w + x) * 4)];
      p[0] = levels[(x / 3 + y) % 8];
      p[1] = levels[(x + y / 2) % 8];
      p[2] = levels[(x * y) % 8];
      p[3] = 0xFF;
    }
  return img;
}

TEST(Sixel, EveryPixelOnceInItsColourAtEveryScaleAndCut) {
  const Image pic = test_picture(23, 17);
  // Rows and columns count pixels of the enlarged picture, with end and x1 exclusive; x1 = -1
  // means up to the right edge.
  struct Case {
    int scale, first, end, x0 = 0, x1 = -1;
  };
  // Some cuts fall inside an enlarged pixel: at 2x, row 13 is the second half of picture row 6.
  // Heights such as 43 (7 to 50) leave a last band that is not full.
  for (const Case c : {Case{1, 0, 17}, Case{1, 5, 13}, Case{2, 0, 34}, Case{2, 13, 26}, Case{3, 7, 50},
                       Case{2, 3, 20, 6, 31}, Case{3, 0, 51, 1, 68}}) {
    SCOPED_TRACE("scale " + std::to_string(c.scale) + " rows " + std::to_string(c.first) + "-" + std::to_string(c.end) +
                 " columns " + std::to_string(c.x0) + "-" + std::to_string(c.x1));
    const Decoded d = decode(encode_sixel(pic, c.scale, c.first, c.end, 1024, c.x0, c.x1));
    const int width = (c.x1 < 0 ? 23 * c.scale : c.x1) - c.x0;
    EXPECT_EQ(d.width, width);
    EXPECT_EQ(d.height, c.end - c.first);
    EXPECT_EQ(d.painted_twice, 0);
    // With nothing painted twice and each pixel checked below to be inside, this count means that
    // no pixel is left out.
    EXPECT_EQ(d.pixels.size(), static_cast<std::size_t>(width * (c.end - c.first)));
    int wrong = 0;
    for (const auto& [at, reg] : d.pixels) {
      const auto [x, y] = at;
      ASSERT_LT(y, c.end - c.first) << "a pixel below the image";
      ASSERT_LT(x, width) << "a pixel right of the image";
      // Decoded places count from the corner of the cut, so the cut's start is added before
      // dividing by the scale: with x0 = 6 at 2x, column 0 is picture column 3.
      const std::uint32_t want = pic.rgb((x + c.x0) / c.scale, (y + c.first) / c.scale);
      const std::uint32_t pc = d.colours.at(reg);
      for (int shift : {16, 8, 0})
        if (std::abs(back(static_cast<int>(pc >> shift & 0xFF)) - static_cast<int>(want >> shift & 0xFF)) > 1) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
  }
}

// Black, white, 250 and 5 with only two registers to give: the two near colours must share those
// of black and white.
TEST(Sixel, PastTheTerminalsRegistersPixelsTakeTheNearestColourDefined) {
  Image pic{4, 1, {0, 0, 0, 255, 255, 255, 255, 255, 250, 250, 250, 255, 5, 5, 5, 255}};
  const Decoded d = decode(encode_sixel(pic, 1, 0, 1, 2));
  ASSERT_EQ(d.colours.size(), 2u);
  EXPECT_EQ(d.pixels.at({0, 0}), d.pixels.at({3, 0}));  // 5 as black
  EXPECT_EQ(d.pixels.at({1, 0}), d.pixels.at({2, 0}));  // 250 as white
}

TEST(Sixel, RunsOfOnePixelPatternAreRepeatsAndEmptyLineEndsAreLeftOut) {
  Image pic{100, 6, std::vector<std::uint8_t>(100 * 6 * 4, 0)};
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 10; ++x) pic.rgba[static_cast<std::size_t>((y * 100 + x) * 4)] = 255;
  const std::string s = encode_sixel(pic, 1, 0, 6);
  // Red: ten full columns, then nothing; black: ten empty columns, then ninety full ones.
  EXPECT_NE(s.find("!10~"), std::string::npos) << s;
  // ~ paints all six rows and ? none, so black has to step over the ten red columns before its own
  // ninety.
  EXPECT_NE(s.find("!10?!90~"), std::string::npos) << s;
  EXPECT_EQ(s.find("!90?"), std::string::npos) << s;
}

TEST(Sixel, PercentsComeBackWithin1WhetherRoundedOrAsXColours) {
  for (int v = 0; v < 256; ++v) {
    const int p = sixel_percent(static_cast<std::uint8_t>(v));
    ASSERT_GE(p, 0);
    ASSERT_LE(p, 100);
    // For 170 only 67 percent will do: it comes back as 171, while 66 comes back as 168.
    EXPECT_LE(std::abs(back(p) - v), 1) << v;
    // The same percent scaled to a 16-bit channel, of which the high byte is kept: 67 gives 43908,
    // and so 171.
    EXPECT_LE(std::abs(((p * 65535 / 100) >> 8) - v), 1) << v;
  }
  EXPECT_EQ(sixel_percent(0), 0);
  EXPECT_EQ(sixel_percent(255), 100);
}

}  // namespace
