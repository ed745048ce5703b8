// A sixel image read as a terminal reads it, for the tests of what the host sends: the raster
// attributes, each colour register's percents, and every pixel painted, in the order painted.
// What a terminal would not take (a byte that is no sixel, a register painted with before it is
// defined, a colour given other than as RGB) fails the test that reads it.
#pragma once

#include <array>
#include <map>
#include <string_view>
#include <vector>

namespace test {

struct SixelImage {
  int pan = 0, pad = 0, width = 0, height = 0;  // the raster attributes (" pan ; pad ; width ; height)
  std::map<int, std::array<int, 3>> percents;   // register -> red, green, blue percents
  struct Pixel {
    int x, y, reg;
    std::array<int, 3> percents;  // the register's when painted
  };
  std::vector<Pixel> pixels;
};

// The image in `data`, the DCS string between its 'q' and its ST.
SixelImage read_sixel(std::string_view data);

}  // namespace test
