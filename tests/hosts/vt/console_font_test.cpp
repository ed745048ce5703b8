/*
 * Checks the console glyph data built from a font RAM, nine and eight dots wide. Each test loads
 * 256 glyphs of 16 rows, converts them with console_font and looks up bytes by code times
 * kd_font_glyph_rows, doubled where a row takes two bytes.
 */
#include "hosts/vt/console_font.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using hosts::vt::console_font;
using hosts::vt::kd_font_glyph_rows;

// Every glyph a full block but for its bottom row, which is blank.
machine::FontRam blocks() {
  machine::FontRam font;
  std::vector<std::uint8_t> glyphs(256 * 16, 0xFF);
  for (int code = 0; code < 256; ++code) glyphs[code * 16 + 15] = 0;
  font.load(glyphs.data(), 256, 0, 16);
  return font;
}

struct NinthDotCase {
  int code;
  bool repeats;
};

TEST(ConsoleFont, TheNinthDotRepeatsTheEighthForLineGraphicsOnly) {
  const hosts::vt::ConsoleFont f = console_font(blocks(), 9);
  ASSERT_EQ(f.bytes_per_row(), 2);
  ASSERT_EQ(f.data.size(), 256u * kd_font_glyph_rows * 2);
  // The codes straddle both edges of the repeating range: 0xBF and 0xE0 stay blank, 0xC0 and 0xDF
  // repeat.
  for (const NinthDotCase c : {NinthDotCase{'A', false},
                               {0xB3, false},
                               {0xBF, false},
                               {0xC0, true},
                               {0xC4, true},
                               {0xDB, true},
                               {0xDF, true},
                               {0xE0, false},
                               {0xFF, false}}) {
    const std::uint8_t* rows = &f.data[static_cast<std::size_t>(c.code) * kd_font_glyph_rows * 2];
    EXPECT_EQ(rows[0], 0xFF) << c.code;
    EXPECT_EQ(rows[1], c.repeats ? 0x80 : 0x00) << "code " << c.code;
    // Row 15 starts at byte 30, so its ninth dot is the top bit of byte 31.
    EXPECT_EQ(rows[15 * 2 + 1], 0x00) << "code " << c.code << ": a blank eighth dot repeats as blank";
  }
}

TEST(ConsoleFont, EightWideIsTheFontRamRowForRowInThirtyTwoRowSlots) {
  machine::FontRam font;
  std::vector<std::uint8_t> glyphs(256 * 16);
  // Adjacent rows differ by 7 and adjacent glyphs by 112, modulo 256, so a slip of one shows: code
  // 1, row 0 holds 16 * 7 + 3 = 115.
  for (std::size_t i = 0; i < glyphs.size(); ++i) glyphs[i] = static_cast<std::uint8_t>(i * 7 + 3);
  font.load(glyphs.data(), 256, 0, 16);
  const hosts::vt::ConsoleFont f = console_font(font, 8);
  ASSERT_EQ(f.data.size(), 256u * kd_font_glyph_rows);
  // The slot's rows from 16 on must be zero.
  for (int code = 0; code < 256; ++code)
    for (int y = 0; y < kd_font_glyph_rows; ++y)
      ASSERT_EQ(f.data[static_cast<std::size_t>(code) * kd_font_glyph_rows + y], y < 16 ? glyphs[code * 16 + y] : 0)
          << "code " << code << " row " << y;
}

}  // namespace
