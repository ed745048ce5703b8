/*
 * Checks the video state of a headless machine by changing it through the pc calls and VGA ports,
 * then reading text memory, font, DAC, palette and cursor back. Setting mode 3 must undo earlier
 * changes, while loading glyphs must leave the text and mode alone. The ROM font serves as the
 * reference for both, and has a small check of its own.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "machine/rom_font.h"
#include "tests/support/headless_session.h"

namespace {

TEST(Video, ModeThreeResetsScreenFontPaletteAndCursor) {
  test::HeadlessSession s;
  auto& v = s.machine.video();
  std::uint8_t* mem = pc::text_memory();
  mem[0] = 'X';
  mem[1] = 0x4E;
  // Row 24, column 79: 24 * 160 + 79 * 2 = 3998, the last character cell of the page.
  mem[3998] = 'Y';
  const std::uint8_t glyph[16] = {0xFF, 0xFF};
  pc::load_user_font(glyph, 1, 'A', 0, 16);
  // One write picks DAC register 7; the three that follow set its red, green and blue.
  pc::outp(0x3C8, 7);
  for (int i = 0; i < 3; ++i) pc::outp(0x3C9, 0);
  pc::set_cursor_shape(0x2000);
  ASSERT_FALSE(v.cursor_visible());

  pc::set_video_mode(3);
  for (int i = 0; i < 4000; i += 2) {
    ASSERT_EQ(mem[i], ' ') << i;
    ASSERT_EQ(mem[i + 1], 0x07) << i;
  }
  EXPECT_EQ(std::memcmp(v.font().bytes().data(), machine::rom_font.data(), 4096), 0);
  EXPECT_EQ(v.dac().reg(7), (machine::Rgb{0x2A, 0x2A, 0x2A}));
  EXPECT_EQ(v.cursor_shape(), 0x0607);
  EXPECT_TRUE(v.cursor_visible());
  // The palette maps a colour number to a DAC register, and for 6 and 8 the two numbers differ.
  EXPECT_EQ(v.palette()[6], 0x14);
  EXPECT_EQ(v.palette()[8], 0x38);
}

TEST(Video, UserFontLoadChangesOnlyTheGivenGlyphs) {
  test::HeadlessSession s;
  auto& font = s.machine.video().font();
  std::uint8_t two[32];
  // Bytes 1 to 32 are all different, so a shifted or swapped glyph row shows up.
  for (int i = 0; i < 32; ++i) two[i] = static_cast<std::uint8_t>(i + 1);
  std::uint8_t text_before[4000];
  std::memcpy(text_before, pc::text_memory(), 4000);
  pc::load_user_font(two, 2, 0xBD, 0, 16);
  EXPECT_EQ(std::memcmp(font.glyph(0xBD), two, 16), 0);
  EXPECT_EQ(std::memcmp(font.glyph(0xBE), two + 16, 16), 0);
  EXPECT_EQ(std::memcmp(font.glyph(0xBC), &machine::rom_font[0xBC * 16], 16), 0);
  EXPECT_EQ(std::memcmp(font.glyph(0xBF), &machine::rom_font[0xBF * 16], 16), 0);
  EXPECT_EQ(std::memcmp(pc::text_memory(), text_before, 4000), 0);  // no mode set, no clear
  EXPECT_EQ(s.machine.video().mode(), 3);
}

TEST(Video, RomFontIsTheCodePage437Font) {
  // The console font's own table names its glyphs: a few well-known ones.
  EXPECT_EQ(machine::rom_font_unicode['A'], U'A');
  EXPECT_EQ(machine::rom_font_unicode[0xC9], U'╔');
  EXPECT_EQ(machine::rom_font_unicode[0xDB], U'█');
  EXPECT_EQ(machine::rom_font_unicode[0x01], U'☺');
  // 'A' has pixels, space has none.
  int a = 0, space = 0;
  for (int r = 0; r < 16; ++r) {
    a += machine::rom_font['A' * 16 + r];
    space += machine::rom_font[' ' * 16 + r];
  }
  EXPECT_GT(a, 0);
  EXPECT_EQ(space, 0);
}

}  // namespace
