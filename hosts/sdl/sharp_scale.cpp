#include "hosts/sdl/sharp_scale.h"

namespace hosts::sdl {

std::vector<Tap> axis_taps(int in, int out) {
  std::vector<Tap> taps;
  if (in <= 0 || out <= 0) return taps;
  taps.reserve(static_cast<std::size_t>(out));
  for (int i = 0; i < out; ++i) {
    const long long start = static_cast<long long>(i) * in;  // in 1/out of a picture pixel
    if (out < in) {
      taps.push_back({static_cast<int>(start / out), 256});
      continue;
    }
    // Scaled up, output pixel i spans less than one picture pixel: it lies inside pixel a, or
    // reaches over the edge into pixel a + 1.
    const int a = static_cast<int>(start / out);
    const long long edge = static_cast<long long>(a + 1) * out;
    if (start + in <= edge) {
      taps.push_back({a, 256});
      continue;
    }
    const int weight = static_cast<int>(((edge - start) * 256 + in / 2) / in);
    if (weight == 0)
      taps.push_back({a + 1, 256});
    else
      taps.push_back({a, weight});
  }
  return taps;
}

void SharpScale::resize(int in_w, int in_h, int out_w, int out_h) {
  if (in_w == in_w_ && in_h == in_h_ && columns_.size() == static_cast<std::size_t>(out_w) &&
      rows_.size() == static_cast<std::size_t>(out_h))
    return;
  columns_ = axis_taps(in_w, out_w);
  rows_ = axis_taps(in_h, out_h);
  in_w_ = in_w;
  in_h_ = in_h;
}

bool SharpScale::reads(int y, int src) const {
  const Tap& t = rows_[static_cast<std::size_t>(y)];
  return src == t.index || (t.weight < 256 && src == t.index + 1);
}

void SharpScale::row(const machine::Image& picture, int y, std::uint8_t* rgba) const {
  const Tap& r = rows_[static_cast<std::size_t>(y)];
  const std::size_t stride = static_cast<std::size_t>(picture.width) * 4;
  const std::uint8_t* top = &picture.rgba[static_cast<std::size_t>(r.index) * stride];
  // A row wholly inside one picture row reads that row twice, at no weight the second time.
  const std::uint8_t* bottom = r.weight < 256 && r.index + 1 < in_h_ ? top + stride : top;
  const int wy = r.weight;
  for (const Tap& c : columns_) {
    const std::size_t left = static_cast<std::size_t>(c.index) * 4;
    const std::size_t right = c.weight < 256 ? left + 4 : left;
    const int wx = c.weight;
    // The four pixels' shares of 65536: the cover of each in the output pixel.
    const int tl = wx * wy, tr = (256 - wx) * wy, bl = wx * (256 - wy), br = (256 - wx) * (256 - wy);
    for (int ch = 0; ch < 3; ++ch)
      rgba[ch] = static_cast<std::uint8_t>(
          (top[left + ch] * tl + top[right + ch] * tr + bottom[left + ch] * bl + bottom[right + ch] * br + 32768) >>
          16);
    rgba[3] = 255;
    rgba += 4;
  }
}

}  // namespace hosts::sdl
