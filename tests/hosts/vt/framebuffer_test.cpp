/*
 * Checks the framebuffer's arithmetic, packing a colour into pixel bytes and placing a picture on
 * a screen, and that a framebuffer which did not open gives its reason.
 */
#include "hosts/vt/framebuffer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using hosts::vt::PixelFormat;

struct PackCase {
  PixelFormat format;
  std::uint32_t rgb;
  std::vector<std::uint8_t> bytes;
};

TEST(Framebuffer, PixelsInTheFramebuffersLayout) {
  // The fields are the bytes per pixel, then offset and length in bits for red, green and blue.
  const PixelFormat xrgb{4, 16, 8, 8, 8, 0, 8};
  const PixelFormat rgb24{3, 16, 8, 8, 8, 0, 8};
  const PixelFormat rgb565{2, 11, 5, 5, 6, 0, 5};
  const PixelFormat xbgr{4, 0, 8, 8, 8, 16, 8};
  // Bytes are expected lowest first: pure red in rgb565 is five ones at bit 11, 0xF800, stored as
  // 00 F8.
  for (const PackCase& c :
       {PackCase{xrgb, 0x123456, {0x56, 0x34, 0x12, 0x00}}, PackCase{rgb24, 0x123456, {0x56, 0x34, 0x12}},
        PackCase{rgb565, 0xFFFFFF, {0xFF, 0xFF}}, PackCase{rgb565, 0xFF0000, {0x00, 0xF8}},
        PackCase{rgb565, 0x00FF00, {0xE0, 0x07}}, PackCase{xbgr, 0x123456, {0x12, 0x34, 0x56, 0x00}}}) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(c.format.bytes_per_pixel));
    hosts::vt::pack_pixel(c.format, c.rgb, out.data());
    EXPECT_EQ(out, c.bytes) << std::hex << c.rgb << " in " << c.format.bytes_per_pixel << " bytes";
  }
}

struct PlaceCase {
  int sw, sh;
  int scale, x, y;
};

TEST(Framebuffer, TheLargestWholeScaleCentred) {
  // At 1024x768 both 1024/320 and 768/200 round down to 3, so 960x600 leaves margins of 32 and 84.
  // A screen smaller than the picture still gets scale 1, at 0,0.
  for (const PlaceCase& c : {PlaceCase{800, 600, 2, 80, 100},
                             {1024, 768, 3, 32, 84},
                             {640, 480, 2, 0, 40},
                             {1920, 1080, 5, 160, 40},
                             {300, 100, 1, 0, 0}}) {
    const machine::PixelRect p = hosts::vt::place(320, 200, c.sw, c.sh);
    EXPECT_EQ(p, (machine::PixelRect{c.x, c.y, 320 * c.scale, 200 * c.scale})) << c.sw << "x" << c.sh;
  }
}

TEST(Framebuffer, OneThatCannotBeOpenedSaysWhy) {
  const hosts::vt::Framebuffer none("/nonexistent/fb0");
  EXPECT_FALSE(none.ok());
  EXPECT_NE(none.why_not().find("/nonexistent/fb0 cannot be opened"), std::string::npos) << none.why_not();
  const hosts::vt::Framebuffer not_asked(nullptr);
  EXPECT_FALSE(not_asked.ok());
  EXPECT_FALSE(not_asked.why_not().empty());
}

}  // namespace
