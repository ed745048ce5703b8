// The picture scaled up to any size, sharply, for the window's "fit" choice (--scale fit): every
// picture pixel becomes a block of whole window pixels, one or two wider or taller than its
// neighbours as the scale falls, and the one window pixel where a block's edge falls inside it
// mixes the two colours by how much of it each covers. So edges stay one pixel soft at most and
// no pixel is lost or doubled by chance, as nearest-neighbour scaling at a fractional scale would
// do. At a whole scale no edge falls inside a pixel, and this is nearest-neighbour scaling exactly.
//
// Each window pixel reads at most two picture pixels in each direction (taps), weighted in 256ths
// and rounded to nearest. Scaled down (a window smaller than the picture) it is nearest-neighbour,
// as the window's whole-scale path draws it.
#pragma once

#include <cstdint>
#include <vector>

#include "machine/raster.h"

namespace hosts::sdl {

// How output pixel i of an axis reads the picture: pixel `index` with `weight` 256ths, the rest
// (256 - weight) from pixel index + 1.
struct Tap {
  int index = 0;
  int weight = 256;
  friend bool operator==(const Tap&, const Tap&) = default;
};

// The taps of an axis of `in` picture pixels drawn over `out` window pixels.
std::vector<Tap> axis_taps(int in, int out);

class SharpScale {
 public:
  // For a picture of in_w x in_h pixels drawn at out_w x out_h (nothing to do when it already is).
  void resize(int in_w, int in_h, int out_w, int out_h);

  // Output row y as out_w RGBA pixels, from the picture (of the size resize was given).
  void row(const machine::Image& picture, int y, std::uint8_t* rgba) const;
  // Whether output row y reads picture row `src` (a row is drawn again when one it reads changed).
  bool reads(int y, int src) const;
  // The first picture row output row y reads.
  int first_row(int y) const { return rows_[static_cast<std::size_t>(y)].index; }

 private:
  std::vector<Tap> columns_, rows_;
  int in_w_ = 0, in_h_ = 0;
};

}  // namespace hosts::sdl
