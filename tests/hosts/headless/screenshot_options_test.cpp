/*
 * Checks the two steps that settle what a screenshot shows: parse_screenshot_options reads the
 * command line, and clip_crop later fits the crop to a picture whose size is known. Both return an
 * empty optional on refusal and explain themselves through the message argument. An empty message
 * after a refused parse means the line has the wrong form, so the usage text applies; otherwise
 * the message names the value at fault.
 */
#include "hosts/headless/screenshot_options.h"

#include <gtest/gtest.h>

namespace {

using hosts::headless::Crop;

// Splits at spaces. A run of spaces gives no empty word, since a word is kept only when end lies
// past at. There is no quoting, so a test word cannot hold a space.
std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at < line.size()) {
    std::size_t end = line.find(' ', at);
    if (end == std::string::npos) end = line.size();
    if (end > at) out.push_back(line.substr(at, end - at));
    at = end + 1;
  }
  return out;
}

// The time, the time limit, the scale and the crop's width are at the largest values accepted; one
// more is refused, as the scale of 17 below shows.
TEST(ScreenshotOptions, ReadsEveryOption) {
  std::string message;
  auto o = hosts::headless::parse_screenshot_options(
      words("--time 4294967295 --max-ms 1000000000000 --snap 3 --scale 16 --crop 1,2,65535,4 s.txt o.png"), message);
  ASSERT_TRUE(o) << message;
  EXPECT_EQ(o->time_s, 4294967295u);
  EXPECT_EQ(o->max_ms, 1000000000000u);
  EXPECT_EQ(o->snap, 3);
  EXPECT_EQ(o->scale, 16);
  ASSERT_TRUE(o->crop);
  EXPECT_EQ(o->crop->x, 1);
  EXPECT_EQ(o->crop->y, 2);
  EXPECT_EQ(o->crop->w, 65535);
  EXPECT_EQ(o->crop->h, 4);
  EXPECT_EQ(o->paths, (std::vector<std::string>{"s.txt", "o.png"}));
  // One path is enough with --preview, though --preview with no path is refused.
  auto p = hosts::headless::parse_screenshot_options(words("--preview o.png"), message);
  ASSERT_TRUE(p);
  EXPECT_TRUE(p->preview);
}

// A number out of range is told by name; it used to wrap (4294967296 as x = 0, a signed overflow
// for x + w past 2^31).
TEST(ScreenshotOptions, TwoDashesEndTheOptions) {
  std::string message;
  auto o = hosts::headless::parse_screenshot_options(words("--scale 2 -- --preview --crop"), message);
  ASSERT_TRUE(o) << message;
  EXPECT_FALSE(o->preview);
  EXPECT_EQ(o->scale, 2);
  EXPECT_EQ(o->paths, (std::vector<std::string>{"--preview", "--crop"}));
  EXPECT_FALSE(hosts::headless::parse_screenshot_options(words("-- a b c"), message));  // three files
}

// A value made of digits but outside its range gets a message quoting it as typed, even 2^64,
// which no 64-bit integer holds. A missing value, a sign, a letter, a wrong count of crop numbers
// or an unknown option leaves the message empty.
TEST(ScreenshotOptions, RefusesNumbersOutOfRangeSayingSo) {
  struct Case {
    const char* line;
    const char* message;  // "" for the usage text
  };
  const Case cases[] = {
      {"--crop 4294967296,0,10,10 - o.png", "--crop 4294967296 is out of range (at most 65535)"},
      {"--crop 2147483647,0,1,1 - o.png", "--crop 2147483647 is out of range (at most 65535)"},
      {"--crop 0,0,10,18446744073709551616 - o.png", "--crop 18446744073709551616 is out of range (at most 65535)"},
      {"--crop 0,0,0,10 - o.png", "--crop 0,0,0,10 is empty (its width and height are at least 1)"},
      {"--max-ms 18446744073709552 - o.png", "--max-ms 18446744073709552 is out of range (at most 1000000000000)"},
      {"--time 4294967296 - o.png", "--time 4294967296 is out of range (at most 4294967295)"},
      {"--snap 2147483648 - o.png", "--snap 2147483648 is out of range (at most 2147483647)"},
      {"--scale 17 - o.png", "--scale 17 is out of range (at most 16)"},
      {"--scale 0 - o.png", "--scale 0 is out of range (at least 1)"},
      {"--crop 1,2,3 - o.png", ""},
      {"--crop 1,2,3,4,5 - o.png", ""},
      {"--crop -1,2,3,4 - o.png", ""},
      {"--time x - o.png", ""},
      {"--time", ""},
      {"- o.png extra", ""},
      {"--preview", ""},
      {"--bogus - o.png", ""},
  };
  for (const Case& k : cases) {
    // Starting with text proves that the parser clears the message itself for the usage cases.
    std::string message = "left over";
    EXPECT_FALSE(hosts::headless::parse_screenshot_options(words(k.line), message)) << k.line;
    EXPECT_EQ(message, k.message) << k.line;
  }
}

// A crop from x = 700 that is 100 wide keeps 20 columns of a 720-wide picture, and from y = 390 it
// keeps 10 rows of 400. Columns end at 719, so a crop starting at 720 is outside.
TEST(ScreenshotOptions, ACropIsCutAtThePicturesEdgesOrRefusedOutsideIt) {
  struct Case {
    Crop crop;
    int width, height;
    bool taken;
    // Compared only when taken is true.
    Crop want;
  };
  const Case cases[] = {
      {{0, 0, 720, 400}, 720, 400, true, {0, 0, 720, 400}},
      {{700, 390, 100, 100}, 720, 400, true, {700, 390, 20, 10}},
      {{719, 399, 65535, 65535}, 720, 400, true, {719, 399, 1, 1}},
      {{10, 20, 5, 5}, 320, 200, true, {10, 20, 5, 5}},
      {{720, 0, 10, 10}, 720, 400, false, {}},
      {{800, 0, 10, 10}, 720, 400, false, {}},
      {{0, 500, 10, 10}, 720, 400, false, {}},
      {{0, 200, 10, 10}, 320, 200, false, {}},
  };
  for (const Case& k : cases) {
    std::string message;
    std::optional<Crop> got = hosts::headless::clip_crop(k.crop, k.width, k.height, message);
    // Stops the test on a mismatch, so below this line a value is present exactly when one is
    // wanted.
    ASSERT_EQ(got.has_value(), k.taken) << k.crop.x << "," << k.crop.y;
    if (got) {
      EXPECT_EQ(got->x, k.want.x);
      EXPECT_EQ(got->y, k.want.y);
      EXPECT_EQ(got->w, k.want.w);
      EXPECT_EQ(got->h, k.want.h);
    }
  }
  std::string message;
  hosts::headless::clip_crop({800, 0, 10, 10}, 720, 400, message);
  EXPECT_EQ(message, "--crop 800,0,10,10 starts outside the 720x400 picture");
}

}  // namespace
