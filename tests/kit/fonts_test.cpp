/*
 * Checks that the font loaders change exactly the glyphs they should in the emulated video font
 * and leave the others alone. The loading tests first create a HeadlessSession, then call a
 * loader, which takes no session argument, and read the result back through that session's
 * machine. Expected glyphs come from the ROM font for untouched codes and from the loaded data for
 * the rest.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "data/polish_glyphs.h"
#include "kit/fonts.h"
#include "machine/rom_font.h"
#include "tests/support/headless_session.h"
#include "tests/support/temp_dir.h"

namespace {

// Copies the 16 bytes out, so that EXPECT_EQ compares contents rather than pointers.
std::vector<std::uint8_t> glyph_of(const test::HeadlessSession& s, int code) {
  const std::uint8_t* g = s.machine.video().font().glyph(std::uint8_t(code));
  return {g, g + 16};
}

// Glyphs lie 16 bytes apart in code order: code 0xBD (189) starts at byte 3024.
std::vector<std::uint8_t> rom_glyph(int code) {
  return {machine::rom_font.begin() + code * 16, machine::rom_font.begin() + code * 16 + 16};
}

// A font whose glyph c is filled with the byte c ^ 0x5A, so every code differs from the ROM.
std::vector<std::uint8_t> numbered_font(std::size_t size = 4096) {
  std::vector<std::uint8_t> font(size);
  for (std::size_t i = 0; i < size; ++i) font[i] = std::uint8_t((i / 16) ^ 0x5A);
  return font;
}

TEST(Fonts, LoadGlyphChangesOnlyThatCharacter) {
  test::HeadlessSession s;
  const std::uint8_t glyph[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  load_glyph(glyph, 0xBD);
  for (int c = 0; c < 256; ++c)
    EXPECT_EQ(glyph_of(s, c), c == 0xBD ? std::vector<std::uint8_t>(glyph, glyph + 16) : rom_glyph(c)) << c;
}

TEST(Fonts, PolishGlyphsGoToTheirCodePointsAndNowhereElse) {
  test::HeadlessSession s;
  // Only the difference is checked later, so the count may start anywhere.
  std::uint32_t generation = s.machine.video().font().generation();
  load_polish_glyphs();
  EXPECT_EQ(s.machine.video().font().generation() - generation, 18u);  // one BIOS call a letter
  for (int c = 0; c < 256; ++c) {
    // The index found in polish_codes also picks the glyph, so both tables must keep the same
    // order.
    const std::uint8_t* at = std::find(polish_codes, polish_codes + 18, c);
    std::vector<std::uint8_t> want =
        at == polish_codes + 18
            ? rom_glyph(c)
            : std::vector<std::uint8_t>(polish_glyphs[at - polish_codes], polish_glyphs[at - polish_codes] + 16);
    EXPECT_EQ(glyph_of(s, c), want) << c;
  }
}

TEST(Fonts, PolishCodesAreTheCodePage852Letters) {
  const char32_t letters[18] = {U'Ą', U'Ć', U'Ę', U'Ł', U'Ń', U'Ó', U'Ś', U'Ż', U'Ź',
                                U'ą', U'ć', U'ę', U'ł', U'ń', U'ó', U'ś', U'ż', U'ź'};
  for (int i = 0; i < 18; ++i) EXPECT_EQ(codepage::cp852[polish_codes[i]], letters[i]) << i;
}

TEST(Fonts, LoadFontReplacesCodes0To254AndKeeps255) {
  test::HeadlessSession s;
  std::vector<std::uint8_t> font = numbered_font();
  load_font(font.data());
  for (int c = 0; c < 255; ++c) EXPECT_EQ(glyph_of(s, c), std::vector<std::uint8_t>(16, std::uint8_t(c ^ 0x5A))) << c;
  // The source holds 0xA5 (255 ^ 0x5A) for code 255, so a loader copying all 256 glyphs would fail
  // here.
  EXPECT_EQ(glyph_of(s, 255), rom_glyph(255));
}

TEST(Fonts, LoadFontFileLoadsTheFileButNotCode255) {
  test::TempDir dir;
  test::HeadlessSession s;
  load_font_file(dir.write("brolik.fnt", numbered_font()).c_str());
  for (int c = 0; c < 255; ++c) EXPECT_EQ(glyph_of(s, c), std::vector<std::uint8_t>(16, std::uint8_t(c ^ 0x5A))) << c;
  EXPECT_EQ(glyph_of(s, 255), rom_glyph(255));
}

TEST(Fonts, MissingFontFileChangesNothing) {
  test::TempDir dir;
  test::HeadlessSession s;
  // Makes the font differ from the ROM, so that a failed load falling back to the ROM font would
  // show.
  load_polish_glyphs();
  std::array<std::uint8_t, 4096> before = s.machine.video().font().bytes();
  std::uint32_t generation = s.machine.video().font().generation();
  load_font_file(dir.file("brolik.fnt").c_str());
  EXPECT_EQ(s.machine.video().font().bytes(), before);
  // Catches a reload of identical bytes, which the comparison above cannot see.
  EXPECT_EQ(s.machine.video().font().generation(), generation);
}

TEST(Fonts, ShortFontFileLoadsWhatItHoldsAndBlanksTheRest) {
  test::TempDir dir;
  test::HeadlessSession s;
  // 100 glyphs and half of the next one.
  load_font_file(dir.write("short.fnt", numbered_font(100 * 16 + 8)).c_str());
  for (int c = 0; c < 100; ++c) EXPECT_EQ(glyph_of(s, c), std::vector<std::uint8_t>(16, std::uint8_t(c ^ 0x5A))) << c;
  // The file ends at byte 1608, eight bytes into glyph 100: its top half is 0x3E (100 ^ 0x5A), its
  // bottom half zero.
  std::vector<std::uint8_t> half(16, 0);
  std::fill(half.begin(), half.begin() + 8, std::uint8_t(100 ^ 0x5A));
  EXPECT_EQ(glyph_of(s, 100), half);
  for (int c = 101; c < 255; ++c) EXPECT_EQ(glyph_of(s, c), std::vector<std::uint8_t>(16, 0)) << c;
  EXPECT_EQ(glyph_of(s, 255), rom_glyph(255));
}

}  // namespace
