// The glyph preview in the issue folder: brolik.fnt's own glyphs are in the character generator,
// and the screen puts them where the viewer does.
#include "glyph_preview/glyph_preview.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "data/name_logo.h"
#include "kit/palette.h"
#include "tests/support/headless_session.h"

namespace {

namespace fs = std::filesystem;

TEST(GlyphPreview, ShowsTheIssueFontsOwnGlyphsWhereTheViewerPutsThem) {
  const fs::path before = fs::current_path();
  fs::current_path(BROLIK_ISSUE_DIR);
  test::HeadlessSession s;
  draw_glyph_preview();
  fs::current_path(before);

  // The font is the issue's: its first glyphs as the file holds them.
  std::ifstream in(fs::path(BROLIK_ISSUE_DIR) / "brolik.fnt", std::ios::binary);
  const std::string font((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(font.size(), 4096u);
  const std::uint8_t* scroll_thumb = s.machine.video().font().glyph(173);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(scroll_thumb), 16), font.substr(173 * 16, 16));

  // The name picture in colour 4, whose register is the title's red.
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j < 60; ++j)
      if (name_logo[i][j] != ' ') {
        ASSERT_EQ(s.ch(10 + j, 2 + i), static_cast<std::uint8_t>(name_logo[i][j])) << i << "," << j;
        ASSERT_EQ(s.attr(10 + j, 2 + i), 0x04) << i << "," << j;
      }
  EXPECT_EQ(s.machine.video().dac().reg(colour_registers[4]), (machine::Rgb{62, 0, 0}));

  // The reader's scroll bar on the frame's right line: top end, thumb, bottom end.
  EXPECT_EQ(s.ch(79, 15), 172);
  EXPECT_EQ(s.ch(79, 18), 173);
  EXPECT_EQ(s.ch(79, 22), 170);
  EXPECT_EQ(s.ch(79, 16), 174);
  // The game's help line: the key symbols highlighted, then the keys' words.
  EXPECT_EQ(s.ch(2, 24), 137);
  EXPECT_EQ(s.ch(4, 24), 138);
  EXPECT_EQ(s.attr(2, 24), 0x7F);
  EXPECT_EQ(s.row(24, 7, 15), " - ruch klocka ");
}

}  // namespace
