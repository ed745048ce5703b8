// Where the picture goes in the window: whole-number scales, letterboxed; scaled down in a
// window smaller than the picture; as large as the window holds for the fit choice; the scale a
// window opens at.
#include "hosts/sdl/layout.h"

#include <gtest/gtest.h>

#include <ostream>

namespace machine {
void PrintTo(const PixelRect& r, std::ostream* os) {
  *os << "{" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << "}";
}
}  // namespace machine

namespace {

using hosts::sdl::fit_picture;
using hosts::sdl::initial_scale;
using machine::PixelRect;

TEST(FitPicture, WholeNumberScalesCentredWithBars) {
  struct Case {
    int ww, wh, pw, ph;
    PixelRect want;
  };
  const Case cases[] = {
      {1440, 800, 720, 400, {0, 0, 1440, 800}},       // 2x exactly
      {720, 400, 720, 400, {0, 0, 720, 400}},         // 1x exactly
      {1600, 900, 720, 400, {80, 50, 1440, 800}},     // 2x, bars all round
      {2000, 800, 720, 400, {280, 0, 1440, 800}},     // bars left and right
      {1439, 1200, 720, 400, {359, 400, 720, 400}},   // one pixel short of 2x: 1x
      {2160, 1200, 720, 400, {0, 0, 2160, 1200}},     // 3x
      {1440, 800, 320, 200, {80, 0, 1280, 800}},      // mode 0x13 at 4x
      {1920, 1080, 320, 200, {160, 40, 1600, 1000}},  // mode 0x13 at 5x
  };
  for (const Case& c : cases)
    EXPECT_EQ(fit_picture(c.ww, c.wh, c.pw, c.ph), c.want) << c.ww << "x" << c.wh << " for " << c.pw << "x" << c.ph;
}

TEST(FitPicture, AWindowSmallerThanThePictureScalesItDownKeepingItsShape) {
  EXPECT_EQ(fit_picture(360, 400, 720, 400), (PixelRect{0, 100, 360, 200}));  // the width limits
  EXPECT_EQ(fit_picture(720, 200, 720, 400), (PixelRect{180, 0, 360, 200}));  // the height limits
  EXPECT_EQ(fit_picture(1, 1, 720, 400), (PixelRect{0, 0, 1, 1}));
  EXPECT_EQ(fit_picture(0, 400, 720, 400), PixelRect{});
  EXPECT_EQ(fit_picture(720, 400, 0, 0), PixelRect{});
}

// The "fit" choice: as large as the window holds at any scale, centred.
TEST(FillPicture, TheLargestThePicturesShapeTakesCentred) {
  using hosts::sdl::fill_picture;
  EXPECT_EQ(fill_picture(1280, 900, 720, 400), (PixelRect{0, 94, 1280, 711}));  // the width limits
  EXPECT_EQ(fill_picture(1920, 1080, 720, 400), (PixelRect{0, 7, 1920, 1066}));
  EXPECT_EQ(fill_picture(2000, 800, 720, 400), (PixelRect{280, 0, 1440, 800}));  // the height limits
  EXPECT_EQ(fill_picture(1440, 800, 720, 400), (PixelRect{0, 0, 1440, 800}));    // a whole scale as it is
  EXPECT_EQ(fill_picture(1000, 700, 320, 200), (PixelRect{0, 37, 1000, 625}));
  EXPECT_EQ(fill_picture(360, 400, 720, 400), fit_picture(360, 400, 720, 400));  // smaller: as fit_picture
  EXPECT_EQ(fill_picture(0, 400, 720, 400), PixelRect{});
}

TEST(InitialScale, TwiceWhereTheDisplayTakesItElseOnce) {
  EXPECT_EQ(initial_scale(1920, 1040, 720, 400), 2);
  EXPECT_EQ(initial_scale(1440, 800, 720, 400), 2);
  EXPECT_EQ(initial_scale(1366, 728, 720, 400), 1);
  EXPECT_EQ(initial_scale(1440, 799, 720, 400), 1);
  EXPECT_EQ(initial_scale(640, 480, 720, 400), 1);
}

TEST(FittingScale, TheScaleAskedOrTheLargestBelowItThatTheDisplayTakes) {
  using hosts::sdl::fitting_scale;
  EXPECT_EQ(fitting_scale(2, 1280, 800, 720, 400), 1);  // 1440x800 is 160 px too wide
  EXPECT_EQ(fitting_scale(2, 1440, 800, 720, 400), 2);
  EXPECT_EQ(fitting_scale(3, 1920, 1080, 720, 400), 2);
  EXPECT_EQ(fitting_scale(8, 3840, 2160, 720, 400), 5);
  EXPECT_EQ(fitting_scale(4, 1920, 1200, 720, 400), 2);
  EXPECT_EQ(fitting_scale(1, 640, 480, 720, 400), 1);  // never below 1
  EXPECT_EQ(fitting_scale(8, 5760, 3200, 720, 400), 8);
}

}  // namespace
