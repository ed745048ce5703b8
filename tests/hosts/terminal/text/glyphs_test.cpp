#include "hosts/terminal/text/glyphs.h"

#include <gtest/gtest.h>

#include <array>
#include <set>

#include "apps/terminal_glyphs.h"
#include "base/codepage.h"
#include "data/polish_glyphs.h"
#include "hosts/terminal/text/reference_glyphs.h"
#include "machine/rom_font.h"

namespace {

using namespace hosts::terminal;

// What a terminal is sent for a code page 437 character: NUL and the no-break space as spaces.
char32_t shown(char32_t c) { return c == 0 || c == 0xA0 ? U' ' : c; }

TEST(GlyphIdentity, EveryRomGlyphIsItsCodePage437Character) {
  machine::FontRam font;
  font.load_rom();
  GlyphTable table(magazine_glyphs());
  table.update(font);
  for (unsigned c = 0; c < 256; ++c)
    EXPECT_EQ(table[static_cast<std::uint8_t>(c)], shown(codepage::cp437[c])) << "code " << c;
}

TEST(GlyphIdentity, ARomGlyphLoadedAtAnotherCodeKeepsItsCharacter) {
  GlyphIdentity id(magazine_glyphs());
  EXPECT_EQ(id.identify(0x80, &machine::rom_font['A' * 16]), U'A');
  EXPECT_EQ(id.identify(0x01, &machine::rom_font[0xC9 * 16]), U'╔');
}

TEST(GlyphIdentity, ThePolishGlyphsAreTheirLetters) {
  const char32_t letters[18] = {U'Ą', U'Ć', U'Ę', U'Ł', U'Ń', U'Ó', U'Ś', U'Ż', U'Ź',
                                U'ą', U'ć', U'ę', U'ł', U'ń', U'ó', U'ś', U'ż', U'ź'};
  machine::FontRam font;
  font.load_rom();
  for (int i = 0; i < 18; ++i) font.load(polish_glyphs[i], 1, polish_codes[i], 16);
  GlyphTable table(magazine_glyphs());
  table.update(font);
  for (int i = 0; i < 18; ++i) {
    EXPECT_EQ(table[polish_codes[i]], letters[i]) << "letter " << i;
    // At their code page 852 places those letters are what the code page says.
    EXPECT_EQ(codepage::cp852[polish_codes[i]], letters[i]);
  }
}

TEST(GlyphIdentity, LatinTwoGlyphsAreTheirLetters) {
  GlyphIdentity id(magazine_glyphs());
  int checked = 0;
  for (const ReferenceGlyph& g : latin2_reference) {
    if (g.ch < 0x100 || g.ch >= 0x2E0) continue;  // the Latin-2 letters and accents beyond Latin-1
    // The ROM font or the Polish letters may draw the same bitmap; it is the same character.
    EXPECT_EQ(id.identify(0x00, g.rows.data()), g.ch) << "U+" << std::hex << static_cast<unsigned>(g.ch);
    ++checked;
  }
  EXPECT_GT(checked, 40);
}

TEST(GlyphIdentity, TheLatinTwoReferenceNamesEachCharacterOnce) {
  std::set<char32_t> seen;
  for (const ReferenceGlyph& g : latin2_reference) EXPECT_TRUE(seen.insert(g.ch).second) << static_cast<unsigned>(g.ch);
  EXPECT_TRUE(seen.contains(U'Ř'));
  EXPECT_TRUE(seen.contains(U'ő'));
}

TEST(GlyphIdentity, TheMagazinesDrawnGlyphsShowWhatTheirDrawingsName) {
  // The background pattern spells "brolik", the key symbols are arrows, the blocks are blocks.
  std::u32string pattern;
  GlyphIdentity identity(magazine_glyphs());
  for (const ReferenceGlyph& g : drawn_glyphs) {
    EXPECT_EQ(identity.identify(200, g.rows.data()), g.ch) << static_cast<unsigned>(g.ch);
    if (g.ch >= U'a' && g.ch <= U'z') pattern += g.ch;
  }
  EXPECT_EQ(pattern, U"brolik");
}

TEST(GlyphIdentity, TheDripsUnderTheNamePictureReadAsDrops) {
  // Left to the nearest match they came out as accented letters and a triangle.
  std::set<char32_t> drawn;
  for (const ReferenceGlyph& g : drawn_glyphs) drawn.insert(g.ch);
  for (char32_t c : {U'╽', U'╹', U'•'}) EXPECT_TRUE(drawn.contains(c)) << "U+" << std::hex << static_cast<unsigned>(c);
}

TEST(GlyphIdentity, BlockShapedGlyphsAreBlockElements) {
  struct Case {
    const char* what;
    std::array<std::uint8_t, 16> rows;
    char32_t ch;
  };
  auto rows = [](std::uint8_t top, std::uint8_t bottom) {
    std::array<std::uint8_t, 16> r{};
    for (int i = 0; i < 8; ++i) {
      r[static_cast<std::size_t>(i)] = top;
      r[static_cast<std::size_t>(i + 8)] = bottom;
    }
    return r;
  };
  std::array<std::uint8_t, 16> ragged_lower_half = rows(0x00, 0xFF);
  ragged_lower_half[9] = 0x7F;  // two pixels off the lower half
  ragged_lower_half[3] = 0x10;
  std::array<std::uint8_t, 16> left_three_eighths{};
  left_three_eighths.fill(0xE0);
  std::array<std::uint8_t, 16> bottom_quarter{};
  for (int i = 12; i < 16; ++i) bottom_quarter[static_cast<std::size_t>(i)] = 0xFF;
  const Case cases[] = {
      {"upper left quadrant", rows(0xF0, 0x00), U'▘'},
      {"lower right quadrant", rows(0x00, 0x0F), U'▗'},
      {"diagonal quadrants", rows(0x0F, 0xF0), U'▞'},
      {"three quadrants", rows(0xFF, 0x0F), U'▜'},
      {"lower half, a little ragged", ragged_lower_half, U'▄'},
      {"left three eighths", left_three_eighths, U'▍'},
      {"lower quarter", bottom_quarter, U'▂'},
  };
  GlyphIdentity id(magazine_glyphs());
  for (const Case& c : cases) EXPECT_EQ(id.identify(0xFE, c.rows.data()), c.ch) << c.what;
}

TEST(GlyphIdentity, AHeavyLineGlyphIsAHeavyBoxCharacter) {
  // The ROM's light vertical line, three pixels wide.
  std::array<std::uint8_t, 16> rows{};
  const std::uint8_t v = machine::rom_font[0xB3 * 16];
  rows.fill(static_cast<std::uint8_t>(v | v << 1 | v >> 1));
  EXPECT_EQ(GlyphIdentity(magazine_glyphs()).identify(0x41, rows.data()), U'┃');
}

TEST(GlyphIdentity, ANearlyBlankGlyphIsASpace) {
  std::array<std::uint8_t, 16> rows{};
  rows[15] = 0x01;
  EXPECT_EQ(GlyphIdentity(magazine_glyphs()).identify(0x41, rows.data()), U' ');
}

TEST(GlyphTable, FollowsFontLoads) {
  machine::FontRam font;
  font.load_rom();
  GlyphTable table(magazine_glyphs());
  table.update(font);
  ASSERT_EQ(table[0xA5], U'Ñ');              // code page 437's glyph in the ROM
  font.load(polish_glyphs[9], 1, 0xA5, 16);  // ą
  table.update(font);
  EXPECT_EQ(table[0xA5], U'ą');
  font.load_rom();
  table.update(font);
  EXPECT_EQ(table[0xA5], U'Ñ');
}

}  // namespace
