// Pictures as sixel graphics (DCS q ... ST): six rows of pixels a band, each colour of a band as
// one line of characters whose six bits say which of its pixels take that colour.
//
// Colours are defined in the image itself, as RGB in whole percents (the form's only precision:
// the VGA's levels 85 and 170 come out 1/255 off), so an image shows right whatever the terminal
// held in its registers before. A register redefined later does not recolour what is shown.
// Pixels no colour is given to stay as they were (P2=1), so an image's last band may be cut at
// any row.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "machine/raster.h"

namespace hosts::terminal {

// The sixel image of `picture` enlarged `scale` times (every pixel a scale x scale square),
// rows [first_row, end_row) and columns [first_column, end_column) of the enlarged picture (-1:
// to its right edge), drawn at the cursor. At most `registers` colours are defined (the
// terminal's count, 16 and up); past that, pixels take the nearest of the colours defined.
std::string encode_sixel(const machine::Image& picture, int scale, int first_row, int end_row, int registers = 256,
                         int first_column = 0, int end_column = -1);

// A colour component 0-255 as a sixel percent 0-100: the one whose 8-bit value is nearest to
// it both where a terminal rounds the percent back (p * 255 / 100 rounded) and where it makes a
// 16-bit X colour of it and keeps the high byte (xterm: p * 65535 / 100, then >> 8), so that
// neither is more than 1 off (every value has such a percent).
constexpr int sixel_percent(std::uint8_t v) {
  const int nearest = (v * 100 + 127) / 255;
  int best = nearest, best_worst = 256;
  for (int p = std::max(nearest - 1, 0); p <= std::min(nearest + 1, 100); ++p) {
    const int rounded = (p * 255 + 50) / 100, high_byte = (p * 65535 / 100) >> 8;
    const int worst = std::max(rounded > v ? rounded - v : v - rounded, high_byte > v ? high_byte - v : v - high_byte);
    if (worst < best_worst) {
      best = p;
      best_worst = worst;
    }
  }
  return best;
}

}  // namespace hosts::terminal
