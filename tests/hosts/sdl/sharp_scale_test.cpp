// The window's sharp scaling (--scale fit): each output pixel reads at most two picture pixels a
// direction, every picture pixel gets its share of the output, whole scales are nearest-neighbour,
// and a scaled picture is the area average of the picture under each output pixel.
#include "hosts/sdl/sharp_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "tests/hosts/sdl/area_average.h"

namespace hosts::sdl {
void PrintTo(const Tap& t, std::ostream* os) { *os << "{" << t.index << ", " << t.weight << "}"; }
}  // namespace hosts::sdl

namespace {

using hosts::sdl::axis_taps;
using hosts::sdl::Tap;

TEST(AxisTaps, SmallCasesByHand) {
  struct Case {
    int in, out;
    std::vector<Tap> want;
  };
  const Case cases[] = {
      {2, 4, {{0, 256}, {0, 256}, {1, 256}, {1, 256}}},  // 2x: nearest
      {2, 3, {{0, 256}, {0, 128}, {1, 256}}},            // 1.5x: the middle pixel half each
      {3, 4, {{0, 256}, {0, 85}, {1, 171}, {2, 256}}},   // 4/3: a third of 0, two of 1
      {4, 2, {{0, 256}, {2, 256}}},                      // scaled down: nearest
      {1, 5, {{0, 256}, {0, 256}, {0, 256}, {0, 256}, {0, 256}}},
      {0, 5, {}},
      {5, 0, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(axis_taps(c.in, c.out), c.want) << c.in << " to " << c.out;
}

// Every picture pixel covers out/in output pixels in all, whatever the scale, so none is lost or
// doubled; at a whole scale each output pixel is one picture pixel.
TEST(AxisTaps, EveryPicturePixelGetsItsShareAndNoMore) {
  const int sizes[][2] = {{720, 1280}, {720, 1440}, {400, 711}, {400, 1066}, {320, 1000}, {200, 625}, {720, 721}};
  for (const auto& [in, out] : sizes) {
    const std::vector<Tap> taps = axis_taps(in, out);
    ASSERT_EQ(taps.size(), static_cast<std::size_t>(out));
    std::vector<int> cover(static_cast<std::size_t>(in) + 1, 0);
    int last = 0;
    for (const Tap& t : taps) {
      ASSERT_GE(t.index, last) << in << " to " << out;  // in order, never back
      ASSERT_TRUE(t.weight == 256 || t.index + 1 < in) << in << " to " << out;
      cover[static_cast<std::size_t>(t.index)] += t.weight;
      cover[static_cast<std::size_t>(t.index) + 1] += 256 - t.weight;
      last = t.index;
    }
    EXPECT_EQ(cover[static_cast<std::size_t>(in)], 0) << in << " to " << out;
    const double share = 256.0 * out / in;
    for (int p = 0; p < in; ++p)
      EXPECT_LE(std::abs(cover[static_cast<std::size_t>(p)] - share), 1.0)
          << "pixel " << p << ", " << in << " to " << out;
    if (out % in == 0) {
      for (int i = 0; i < out; ++i) EXPECT_EQ(taps[static_cast<std::size_t>(i)], (Tap{i / (out / in), 256}));
    }
  }
}

TEST(SharpScale, ARowIsTheAreaAverageOfThePictureUnderIt) {
  machine::Image p;
  p.width = 7;
  p.height = 5;
  p.rgba.resize(7 * 5 * 4);
  for (std::size_t i = 0; i < p.rgba.size(); ++i) p.rgba[i] = static_cast<std::uint8_t>(i % 4 == 3 ? 255 : i * 37);
  for (const auto& [w, h] : {std::pair{10, 7}, std::pair{14, 10}, std::pair{23, 16}}) {
    hosts::sdl::SharpScale scale;
    scale.resize(p.width, p.height, w, h);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(w) * 4);
    for (int y = 0; y < h; ++y) {
      scale.row(p, y, row.data());
      for (int x = 0; x < w; ++x) {
        const std::uint8_t* px = &row[static_cast<std::size_t>(x) * 4];
        const std::uint32_t got = std::uint32_t(px[0]) << 16 | std::uint32_t(px[1]) << 8 | px[2];
        EXPECT_LE(test::channel_difference(got, test::area_average(p, w, h, x, y)), 1)
            << w << "x" << h << " at " << x << "," << y;
        EXPECT_EQ(px[3], 255);
      }
      // The rows it reads: its own, and the next where it reaches into it.
      const int first = scale.first_row(y);
      EXPECT_TRUE(scale.reads(y, first));
      EXPECT_EQ(scale.reads(y, first + 1), double(y + 1) * p.height / h > first + 1) << w << "x" << h << " row " << y;
      EXPECT_FALSE(scale.reads(y, first + 2));
    }
  }
}

}  // namespace
