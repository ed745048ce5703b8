/*
 * Walks the sixel data once from front to back, carrying the column, the six-row band and the
 * current register from one command to the next, and notes each painted pixel with its register's
 * colour.
 */
#include "tests/hosts/terminal/pictures/sixel_reading.h"

#include <gtest/gtest.h>

namespace test {

namespace {

// Leaves i on the first byte not taken, and gives 0 where no digit stands. Stopping once v reaches
// 1000000 keeps it from overflowing.
int number(std::string_view s, std::size_t& i) {
  int v = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9' && v < 1000000) v = v * 10 + (s[i++] - '0');
  return v;
}

// The number after the separator at s[i].
int next_number(std::string_view s, std::size_t& i) {
  ++i;
  return number(s, i);
}

}  // namespace

SixelImage read_sixel(std::string_view s) {
  SixelImage image;
  std::size_t i = 0;
  int x = 0, band = 0, reg = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (c == '"') {
      image.pan = next_number(s, i);
      image.pad = next_number(s, i);
      image.width = next_number(s, i);
      image.height = next_number(s, i);
    } else if (c == '#') {
      reg = next_number(s, i);
      if (i < s.size() && s[i] == ';') {
        EXPECT_EQ(next_number(s, i), 2) << "an RGB colour";
        std::array<int, 3>& p = image.percents[reg];
        for (int& v : p) v = next_number(s, i);
      }
    } else if (c == '$') {
      x = 0;
      ++i;
    } else if (c == '-') {
      x = 0;
      band += 6;
      ++i;
    } else {
      int repeat = 1;
      if (c == '!') repeat = next_number(s, i);
      if (i >= s.size()) break;
      const int bits = s[i++] - '?';
      if (bits < 0 || bits >= 64) {
        ADD_FAILURE() << "a byte that is no sixel at " << i - 1;
        break;
      }
      // Looked up with find, as operator[] would add the register and hide that it was never
      // defined.
      const auto defined = image.percents.find(reg);
      if (defined == image.percents.end()) {
        ADD_FAILURE() << "register " << reg << " painted with, never defined";
        break;
      }
      // Bit 0 is the top row of the band: after !10, the byte ~ (63) paints all six rows of ten
      // columns.
      for (int k = 0; k < repeat; ++k, ++x)
        for (int bit = 0; bit < 6; ++bit)
          if (bits & (1 << bit)) image.pixels.push_back({x, band + bit, reg, defined->second});
    }
  }
  return image;
}

}  // namespace test
