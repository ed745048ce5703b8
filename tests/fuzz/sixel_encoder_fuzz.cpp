// The sixel encoder's inputs: any small picture, scale, rows and columns (in range or not) and
// register count. The image read back by a decoder of the target's own has the size its raster
// attributes give, the rows and columns asked for (clipped to the enlarged picture), every pixel
// given exactly one colour, no more colours defined than the registers allow (two at least), and,
// where the registers hold every colour of the picture, each pixel the colour of its source pixel
// as the percents hold it.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/terminal/pictures/sixel.h"
#include "machine/raster.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

struct Decoded {
  int width = 0, height = 0;           // from the raster attributes
  std::vector<std::uint32_t> colours;  // the registers defined, as percents packed 0xRRGGBB
  std::vector<int> painted;            // a register a pixel, -1 for none; -2 where painted twice
};

// Reads the number at s[i], advancing i; -1 when there is none.
int number(std::string_view s, std::size_t& i) {
  if (i >= s.size() || s[i] < '0' || s[i] > '9') return -1;
  int n = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9' && n < 1000000) n = n * 10 + (s[i++] - '0');
  return n;
}

Decoded decode(std::string_view s) {
  Decoded d;
  const std::string_view open = "\x1bP9;1;0q\"1;1;";
  FUZZ_CHECK(s.substr(0, open.size()) == open);
  FUZZ_CHECK(s.size() >= open.size() + 2 && s.substr(s.size() - 2) == "\x1b\\");
  std::size_t i = open.size();
  d.width = number(s, i);
  FUZZ_CHECK(d.width >= 0 && i < s.size() && s[i++] == ';');
  d.height = number(s, i);
  FUZZ_CHECK(d.height >= 0);
  d.painted.assign(static_cast<std::size_t>(d.width) * static_cast<std::size_t>(d.height), -1);
  const std::size_t end = s.size() - 2;
  int reg = -1, x = 0, band = 0;
  while (i < end) {
    const char c = s[i++];
    if (c == '#') {
      reg = number(s, i);
      FUZZ_CHECK(reg >= 0);
      if (i < end && s[i] == ';') {  // a definition: #reg;2;r;g;b
        ++i;
        FUZZ_CHECK(number(s, i) == 2);
        int p[3];
        for (int& v : p) {
          FUZZ_CHECK(i < end && s[i++] == ';');
          v = number(s, i);
          FUZZ_CHECK(v >= 0 && v <= 100);
        }
        FUZZ_CHECK(reg == static_cast<int>(d.colours.size()));  // defined in order, once
        d.colours.push_back(static_cast<std::uint32_t>(p[0] << 16 | p[1] << 8 | p[2]));
      } else {
        FUZZ_CHECK(reg < static_cast<int>(d.colours.size()));
      }
    } else if (c == '$') {
      x = 0;
    } else if (c == '-') {
      x = 0;
      band += 6;
    } else {
      int run = 1;
      char six = c;
      if (c == '!') {
        run = number(s, i);
        FUZZ_CHECK(run > 3 && i < end);
        six = s[i++];
      }
      FUZZ_CHECK(six >= '?' && six <= '~' && reg >= 0);
      for (int k = 0; k < run; ++k, ++x)
        for (int bit = 0; bit < 6; ++bit)
          if ((six - '?') & (1 << bit)) {
            FUZZ_CHECK(x < d.width && band + bit < d.height);
            int& at = d.painted[static_cast<std::size_t>(band + bit) * d.width + x];
            at = at == -1 ? reg : -2;
          }
    }
  }
  return d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 10) return 0;
  machine::Image picture;
  picture.width = data[0] % 24 + 1;
  picture.height = data[1] % 24 + 1;
  const int scale = data[2] % 4;  // 0 too: taken as 1
  const int registers = data[3] % 40;
  // Rows and columns from before the picture to past its end.
  const int first_row = data[4] % 120 - 10, end_row = data[5] % 120 - 10;
  const int first_column = data[6] % 120 - 10, end_column = data[7] % 121 - 11;  // -1 and less: to the edge
  const int colour_bits = data[8] % 4;                                           // how many colours: 2, 4, 8, 16 ...
  std::vector<std::uint32_t> palette(16);
  for (std::size_t k = 0; k < palette.size(); ++k)
    palette[k] = static_cast<std::uint32_t>(k * 0x10F0F1u * 5 % 0xFFFFFF);
  picture.rgba.resize(static_cast<std::size_t>(picture.width) * picture.height * 4);
  for (std::size_t p = 0; p < picture.rgba.size() / 4; ++p) {
    const std::uint8_t b = 9 + p < size ? data[9 + p] : 0;
    const std::uint32_t c = palette[b & ((2u << colour_bits) - 1)];
    picture.rgba[p * 4] = static_cast<std::uint8_t>(c >> 16);
    picture.rgba[p * 4 + 1] = static_cast<std::uint8_t>(c >> 8);
    picture.rgba[p * 4 + 2] = static_cast<std::uint8_t>(c);
    picture.rgba[p * 4 + 3] = 255;
  }
  const std::string sixel =
      hosts::terminal::encode_sixel(picture, scale, first_row, end_row, registers, first_column, end_column);
  const Decoded d = decode(sixel);

  const int s = scale < 1 ? 1 : scale;
  const auto clip = [](int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; };
  const int x0 = clip(first_column, 0, picture.width * s);
  const int x1 = end_column < 0 ? picture.width * s : clip(end_column, x0, picture.width * s);
  const int y0 = clip(first_row, 0, picture.height * s), y1 = clip(end_row, y0, picture.height * s);
  FUZZ_CHECK(d.width == x1 - x0 && d.height == y1 - y0);
  FUZZ_CHECK(static_cast<int>(d.colours.size()) <= (registers < 2 ? 2 : registers));

  std::set<std::uint32_t> distinct;
  for (int y = y0 / s; y < (y1 + s - 1) / s; ++y)
    for (int x = x0 / s; x < (x1 + s - 1) / s; ++x) distinct.insert(picture.rgb(x, y));
  const bool exact = static_cast<int>(distinct.size()) <= (registers < 2 ? 2 : registers);
  for (int y = 0; y < d.height; ++y)
    for (int x = 0; x < d.width; ++x) {
      const int reg = d.painted[static_cast<std::size_t>(y) * d.width + x];
      FUZZ_CHECK(reg >= 0);  // painted, and once
      if (!exact) continue;
      const std::uint32_t c = picture.rgb((x0 + x) / s, (y0 + y) / s);
      const std::uint32_t want = static_cast<std::uint32_t>(hosts::terminal::sixel_percent(c >> 16 & 0xFF) << 16 |
                                                            hosts::terminal::sixel_percent(c >> 8 & 0xFF) << 8 |
                                                            hosts::terminal::sixel_percent(c & 0xFF));
      FUZZ_CHECK(d.colours[static_cast<std::size_t>(reg)] == want);
    }
  return 0;
}
