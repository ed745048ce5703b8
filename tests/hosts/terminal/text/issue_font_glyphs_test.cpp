// What the terminal shows for every glyph brolik.fnt changes: the name picture's pieces, the
// background pattern, the scroll bar, the game's blocks and key symbols, the Polish and Latin-2
// letters. Written down here, so that a change in the nearest-glyph search shows.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "apps/terminal_glyphs.h"
#include "hosts/terminal/text/glyphs.h"
#include "machine/rom_font.h"

namespace {

TEST(IssueFontGlyphs, EachChangedGlyphShowsAsItsCharacter) {
  // Keys are character codes in the font and values are what a terminal shows for them. Several
  // codes may share one character: 229, 230 and 233 are all the full block.
  const std::map<int, char32_t> shown = {
      {128, U'b'}, {129, U'r'}, {130, U'o'}, {131, U'l'}, {132, U'i'}, {133, U'k'}, {134, U'ć'}, {136, U'ł'},
      {137, U'←'}, {138, U'→'}, {139, U'ő'}, {141, U'Ź'}, {143, U'Ć'}, {145, U'Ĺ'}, {146, U'ĺ'}, {149, U'Ľ'},
      {150, U'ľ'}, {151, U'Ś'}, {152, U'ś'}, {155, U'Ť'}, {156, U'ť'}, {157, U'Ł'}, {158, U'×'}, {159, U'č'},
      {164, U'Ą'}, {165, U'ą'}, {166, U'Ž'}, {167, U'ž'}, {168, U'Ę'}, {169, U'ę'}, {170, U'▼'}, {171, U'ź'},
      {172, U'▲'}, {173, U'█'}, {174, U'░'}, {181, U'Á'}, {182, U'Â'}, {183, U'Ě'}, {184, U'Ş'}, {189, U'Ż'},
      {190, U'ż'}, {198, U'Ă'}, {199, U'ă'}, {207, U'¤'}, {208, U'đ'}, {209, U'Đ'}, {210, U'Ď'}, {211, U'Ë'},
      {212, U'ď'}, {213, U'Ň'}, {214, U'Í'}, {215, U'Î'}, {216, U'ě'}, {221, U'Ţ'}, {222, U'Ů'}, {224, U'Ó'},
      {226, U'Ô'}, {227, U'Ń'}, {228, U'ń'}, {229, U'█'}, {230, U'█'}, {231, U'▓'}, {232, U'▓'}, {233, U'█'},
      {234, U'▟'}, {235, U'▙'}, {236, U'▜'}, {237, U'▛'}, {238, U'▘'}, {239, U'▝'}, {240, U'▖'}, {241, U'▗'},
      {242, U'▌'}, {243, U'▐'}, {244, U'▄'}, {245, U'▄'}, {246, U'╽'}, {247, U'╹'}, {248, U'•'}, {249, U'¨'},
      {250, U'˙'}, {251, U'ű'}, {252, U'Ř'}, {253, U'ř'}};
  // A file that can't be opened gives an empty vector, so the size check below fails before
  // anything indexes into it.
  std::ifstream in(ISSUE_FONT, std::ios::binary);
  const std::vector<std::uint8_t> font((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // 256 glyphs of 16 rows, one byte a row.
  ASSERT_EQ(font.size(), 4096u);
  hosts::terminal::GlyphIdentity identity(magazine_glyphs());
  for (int c = 0; c < 255; ++c) {
    // Glyph c starts at byte c * 16, so code 128 begins at byte 2048.
    const std::uint8_t* rows = &font[static_cast<std::size_t>(c) * 16];
    bool same = true;
    for (int r = 0; r < 16; ++r) same = same && rows[r] == machine::rom_font[static_cast<std::size_t>(c) * 16 + r];
    // The table is checked both ways: a glyph equal to the ROM's must have no entry, so an entry
    // left behind after the font changes fails here.
    if (same) {
      EXPECT_FALSE(shown.contains(c)) << c;
      continue;
    }
    // Fatal, because shown.at(c) below would throw for a code that has no entry.
    ASSERT_TRUE(shown.contains(c)) << c;
    // Compared as integers, so a failure prints code point numbers.
    EXPECT_EQ(static_cast<std::uint32_t>(identity.identify(static_cast<std::uint8_t>(c), rows)),
              static_cast<std::uint32_t>(shown.at(c)))
        << "glyph " << c;
  }
}

// The title's name picture: its diagonal pieces 242-245 are the nearest halves, as drawn.
TEST(IssueFontGlyphs, TheNamePicturesDiagonalPiecesAreHalfBlocks) {
  std::ifstream in(ISSUE_FONT, std::ios::binary);
  const std::vector<std::uint8_t> font((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(font.size(), 4096u);
  hosts::terminal::GlyphIdentity identity(magazine_glyphs());
  // In code order from 242. Pieces 244 and 245 both come out as the lower half.
  const char32_t want[4] = {U'▌', U'▐', U'▄', U'▄'};
  // Piece 242 starts at byte 242 * 16 = 3872, and the last read, piece 245, ends at 3936, within
  // the size checked above.
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(static_cast<std::uint32_t>(identity.identify(static_cast<std::uint8_t>(242 + i), &font[(242u + i) * 16])),
              static_cast<std::uint32_t>(want[i]));
}

}  // namespace
