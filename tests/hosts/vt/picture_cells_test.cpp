#include "hosts/vt/picture_cells.h"

#include <gtest/gtest.h>

#include <set>

namespace {

machine::Image picture(std::uint32_t (*colour)(int x, int y)) {
  machine::Image img;
  img.width = 320;
  img.height = 200;
  img.rgba.resize(320u * 200 * 4);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      const std::uint32_t c = colour(x, y);
      std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * 320 + x) * 4];
      p[0] = static_cast<std::uint8_t>(c >> 16);
      p[1] = static_cast<std::uint8_t>(c >> 8);
      p[2] = static_cast<std::uint8_t>(c);
      p[3] = 0xFF;
    }
  return img;
}

std::uint32_t fg(const hosts::vt::ConsoleScreen& p, int i) { return p.colours[p.cells[i] >> 8 & 0x0F]; }
std::uint32_t bg(const hosts::vt::ConsoleScreen& p, int i) { return p.colours[p.cells[i] >> 12 & 0x0F]; }

TEST(PictureCells, EachCellsHalvesInTheirColours) {
  // Red above, blue below in every cell (4 rows each); the left half of the screen green over
  // yellow instead.
  const hosts::vt::ConsoleScreen p = hosts::vt::picture_cells(picture([](int x, int y) -> std::uint32_t {
    const bool top = y % 8 < 4;
    if (x < 160) return top ? 0x00AA00 : 0xFFFF55;
    return top ? 0xAA0000 : 0x0000AA;
  }));
  for (int i = 0; i < hosts::vt::screen_cells; ++i) {
    ASSERT_EQ(p.cells[i] & 0xFF, hosts::vt::upper_half_code);
    const bool left = i % 80 < 40;
    EXPECT_EQ(fg(p, i), left ? 0x00AA00u : 0xAA0000u) << "cell " << i;
    EXPECT_EQ(bg(p, i), left ? 0xFFFF55u : 0x0000AAu) << "cell " << i;
  }
}

TEST(PictureCells, MoreThanSixteenColoursAreTheNearestOfTheCommonest) {
  // Eighteen columns of grey, the two narrowest nearly the same as their neighbours.
  const hosts::vt::ConsoleScreen p = hosts::vt::picture_cells(picture([](int x, int) -> std::uint32_t {
    const int band = x < 288 ? x / 18 : 16 + (x - 288) / 16;
    const std::uint32_t v = band < 16 ? static_cast<std::uint32_t>(band * 16) : 0xF0 + (band - 16) * 2;
    return v * 0x010101;
  }));
  std::set<std::uint32_t> used;
  for (int i = 0; i < hosts::vt::screen_cells; ++i) used.insert(fg(p, i));
  EXPECT_LE(used.size(), 16u);
  // The last columns, one of the two rare greys, show the nearest common one.
  EXPECT_EQ(fg(p, 79), 0xF0F0F0u);
}

TEST(PictureCells, TheFontIsTheUpperHalfEverywhere) {
  const hosts::vt::ConsoleFont f = hosts::vt::upper_half_font(9);
  for (int y = 0; y < 16; ++y) {
    const std::uint8_t* row = &f.data[(static_cast<std::size_t>(hosts::vt::upper_half_code) * 32 + y) * 2];
    EXPECT_EQ(row[0], y < 8 ? 0xFF : 0x00) << y;
    EXPECT_EQ(row[1], y < 8 ? 0x80 : 0x00) << y;
  }
}

}  // namespace
