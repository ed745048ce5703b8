/*
 * Builds synthetic fonts and glyph drawings, runs them through build_issue_font and checks which
 * input each code's 16 rows came from. The bytes of a glyph spell out its origin: the ROM font
 * holds the glyph's index, the Latin-2 font that index inverted, a drawing its code under a
 * different first row. The error tests spoil one input at a time and compare the exception's text.
 * The last test, built only when three macros name the program and its two fonts, runs the font
 * maker as a separate process.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "base/codepage.h"
#include "data/polish_glyphs.h"
#include "tools/font_builder.h"

namespace {

using tools::GlyphSource;

// Glyph i of a made-up font: every row holds i ^ mark, so a glyph tells which font and place it
// came from.
tools::PsfFont made_up_font(const std::vector<char32_t>& chars, std::uint8_t mark) {
  tools::PsfFont f;
  f.glyph_count = static_cast<unsigned>(chars.size());
  f.height = 16;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    // With mark 0xFF glyph 2 becomes sixteen bytes of 0xFD. One byte can tell at most 256 glyphs
    // apart.
    f.bitmaps.insert(f.bitmaps.end(), 16, static_cast<std::uint8_t>(i ^ mark));
    f.unicode.push_back({chars[i]});
  }
  return f;
}

// The VGA font in code page 437 order; a Latin-2 font with every character of code page 852 that
// code page 437 lacks, except those given.
tools::PsfFont rom_font() { return made_up_font({codepage::cp437.begin(), codepage::cp437.end()}, 0x00); }

tools::PsfFont latin2_font(const std::vector<char32_t>& without = {U'Ń'}) {
  std::vector<char32_t> chars;
  for (char32_t u : codepage::cp852)
    if (std::find(codepage::cp437.begin(), codepage::cp437.end(), u) == codepage::cp437.end() &&
        std::find(without.begin(), without.end(), u) == without.end())
      chars.push_back(u);
  // Glyphs are numbered in the order they were kept, so an index here is not the code page 852
  // code; tests look a character up with find.
  return made_up_font(chars, 0xFF);
}

std::vector<tools::GlyphDrawing> all_drawings() {
  std::vector<tools::GlyphDrawing> out;
  for (const auto& m : tools::magazine_codes)
    for (int c = m.first; c <= m.last; ++c) {
      tools::GlyphDrawing d;
      d.code = c;
      d.rows.fill(static_cast<std::uint8_t>(c));
      // The ROM glyph of the same code is sixteen bytes of that code as well, so this first row is
      // what tells a drawing from it.
      d.rows[0] = 0x3C;
      d.file = "drawn.txt";
      // The line equals the code, so drawn.txt:131 in an error message means the drawing of code
      // 131.
      d.line = c;
      out.push_back(d);
    }
  return out;
}

std::vector<std::uint8_t> glyph(const tools::IssueFont& f, int code) {
  return {f.bytes.begin() + code * 16, f.bytes.begin() + code * 16 + 16};
}

TEST(FontBuilder, TakesEachCodeFromTheRightSource) {
  tools::PsfFont rom = rom_font(), latin2 = latin2_font();
  tools::IssueFont font = tools::build_issue_font(rom, latin2, all_drawings());
  struct Case {
    int code;
    GlyphSource source;
    std::vector<std::uint8_t> rows;
  };
  auto fill = [](int byte) { return std::vector<std::uint8_t>(16, static_cast<std::uint8_t>(byte)); };
  // Inverts the index as latin2_font's mark does, so the expected rows follow the font even when
  // the set of characters left out changes.
  auto latin2_glyph = [&](char32_t u) { return fill(latin2.find(u) ^ 0xFF); };
  std::vector<std::uint8_t> drawn_170 = fill(170);
  drawn_170[0] = 0x3C;
  const Case cases[] = {
      {'A', GlyphSource::Rom, fill('A')},
      {0xB0, GlyphSource::Rom, fill(0xB0)},             // ░, at the same place in both
      {0xE1, GlyphSource::Rom, fill(0xE1)},             // ß
      {0x00, GlyphSource::Rom, fill(0x00)},             // shown as a space, as glyph 0 of the ROM
      {0xA4, GlyphSource::Latin2, latin2_glyph(U'Ą')},  // Polish letters the Latin-2 font has
      {0x88, GlyphSource::Latin2, latin2_glyph(U'ł')},
      {0xA2, GlyphSource::Rom, fill(0xA2)},                                    // ó, which code page 437 has
      {0xE3, GlyphSource::Polish, {polish_glyphs[4], polish_glyphs[4] + 16}},  // Ń, which it lacks
      {0xD5, GlyphSource::Latin2, latin2_glyph(U'Ň')},
      {170, GlyphSource::Drawing, drawn_170},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(font.source[c.code], c.source) << c.code;
    EXPECT_EQ(glyph(font, c.code), c.rows) << c.code;
  }
  for (const auto& m : tools::magazine_codes)
    for (int c = m.first; c <= m.last; ++c) EXPECT_EQ(font.source[c], GlyphSource::Drawing) << c;
}

TEST(FontBuilder, FollowsTheRomFontsOwnTable) {
  tools::PsfFont rom = rom_font();
  std::swap(rom.unicode['A'], rom.unicode['B']);  // glyph 0x42 says it draws A
  tools::IssueFont font = tools::build_issue_font(rom, latin2_font(), all_drawings());
  // Code 0x41 must get the rows of glyph 0x42, sixteen bytes of 0x42: the font's table decides,
  // not the glyph's position.
  EXPECT_EQ(glyph(font, 'A'), std::vector<std::uint8_t>(16, 'B'));
  EXPECT_EQ(glyph(font, 'B'), std::vector<std::uint8_t>(16, 'A'));
}

TEST(FontBuilder, RejectsDrawingsOfOrdinaryCodesAndDrawingsTwice) {
  tools::PsfFont rom = rom_font(), latin2 = latin2_font();
  std::vector<tools::GlyphDrawing> drawings = all_drawings();
  // The copy keeps code 131 but gets its own file and line, so the message has to name both places
  // in the right order.
  drawings.push_back(drawings[3]);
  drawings.back().file = "again.txt";
  drawings.back().line = 40;
  try {
    tools::build_issue_font(rom, latin2, drawings);
    ADD_FAILURE();
  } catch (const tools::DrawingError& e) {
    EXPECT_EQ(std::string(e.what()), "again.txt:40: glyph 131 is drawn twice (first at drawn.txt:131)");
  }
  // The same extra drawing now claims code 65, an ordinary letter, so it is no longer a duplicate
  // and must be refused for its code.
  drawings.back().code = 'A';
  try {
    tools::build_issue_font(rom, latin2, drawings);
    ADD_FAILURE();
  } catch (const tools::DrawingError& e) {
    EXPECT_EQ(std::string(e.what()).substr(0, 28), "again.txt:40: code 65 is a c");
  }
}

TEST(FontBuilder, NeedsEveryMagazineGlyphAndEveryCodePageCharacter) {
  tools::PsfFont rom = rom_font();
  std::vector<tools::GlyphDrawing> drawings = all_drawings();
  drawings.erase(std::find_if(drawings.begin(), drawings.end(), [](const auto& d) { return d.code == 173; }));
  // The inner catch checks the text and rethrows; without the throw EXPECT_THROW would see no
  // exception and fail.
  EXPECT_THROW(
      {
        try {
          tools::build_issue_font(rom, latin2_font(), drawings);
        } catch (const std::runtime_error& e) {
          EXPECT_STREQ(e.what(), "no drawing of glyph 173 (scroll bar thumb)");
          throw;
        }
      },
      std::runtime_error);
  EXPECT_THROW(
      {
        try {
          // Ń has a fallback in polish_glyphs but Ř has none, so the error names Ř.
          tools::build_issue_font(rom, latin2_font({U'Ń', U'Ř'}), all_drawings());
        } catch (const std::runtime_error& e) {
          EXPECT_STREQ(e.what(), "no console font has U+0158, code page 852 code 252");
          throw;
        }
      },
      std::runtime_error);
}

#if defined(BROLIK_MAKE_FONT) && defined(BROLIK_ROM_FONT) && defined(BROLIK_LATIN2_FONT)
// The build step itself: a malformed drawing stops it with the file and line, and leaves no font.
TEST(FontBuilder, MakeFontFailsOnAMalformedDrawing) {
  std::string dir = ::testing::TempDir();
  std::string drawing = dir + "bad-drawing.txt", out = dir + "bad.fnt", err = dir + "bad.err";
  // A font left by an earlier run would make the last check fail for the wrong reason.
  std::remove(out.c_str());
  {
    std::ofstream f(drawing);
    f << "; one glyph\nglyph 173\n";
    for (int i = 0; i < 16; ++i) f << (i == 6 ? "..###..\n" : "..#...#.\n");
  }
  std::string cmd = std::string(BROLIK_MAKE_FONT) + " " + BROLIK_ROM_FONT + " " + BROLIK_LATIN2_FONT + " " + out + " " +
                    drawing + " 2>" + err;
  int status = std::system(cmd.c_str());
  // The exit code means something only if the process ended normally, so this is asserted before
  // WEXITSTATUS is read.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  std::ifstream e(err);
  std::string message((std::istreambuf_iterator<char>(e)), std::istreambuf_iterator<char>());
  EXPECT_EQ(message.substr(0, drawing.size() + 31), drawing + ":9: row 7 of glyph 173 is not 8");
  EXPECT_FALSE(std::ifstream(out).good());
}
#endif

}  // namespace
