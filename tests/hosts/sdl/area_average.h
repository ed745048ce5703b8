// What a window pixel shows of a picture scaled to any size by area: the average of the picture
// pixels under it, each by how much of it it covers (worked out in doubles from the spans of the
// two grids, apart from the window's own scaling). For the tests of the fit choice.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "machine/raster.h"

namespace test {

// Output pixel x, y of `p` scaled to out_w x out_h, as 0xRRGGBB.
inline std::uint32_t area_average(const machine::Image& p, int out_w, int out_h, int x, int y) {
  const double x0 = double(x) * p.width / out_w, x1 = double(x + 1) * p.width / out_w;
  const double y0 = double(y) * p.height / out_h, y1 = double(y + 1) * p.height / out_h;
  double sum[3] = {0, 0, 0};
  for (int sy = static_cast<int>(y0); sy < p.height && sy < y1; ++sy)
    for (int sx = static_cast<int>(x0); sx < p.width && sx < x1; ++sx) {
      const double cover = (std::min<double>(sx + 1, x1) - std::max<double>(sx, x0)) *
                           (std::min<double>(sy + 1, y1) - std::max<double>(sy, y0));
      const std::uint32_t rgb = p.rgb(sx, sy);
      for (int ch = 0; ch < 3; ++ch) sum[ch] += cover * ((rgb >> (16 - 8 * ch)) & 0xFF);
    }
  const double area = (x1 - x0) * (y1 - y0);
  std::uint32_t rgb = 0;
  for (int ch = 0; ch < 3; ++ch) rgb = rgb << 8 | static_cast<std::uint32_t>(std::lround(sum[ch] / area));
  return rgb;
}

// The largest difference of one colour channel between two 0xRRGGBB colours.
inline int channel_difference(std::uint32_t a, std::uint32_t b) {
  int most = 0;
  for (int shift = 0; shift <= 16; shift += 8)
    most = std::max(most, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
  return most;
}

}  // namespace test
