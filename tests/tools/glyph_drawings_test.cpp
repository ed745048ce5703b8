/*
 * Feeds glyph drawings, built as strings line by line, to the parser and checks the codes, row
 * bytes and line numbers that come back. Malformed text must end in a DrawingError whose message
 * opens with file and line. The last test goes through real files in a temporary folder, since the
 * other tests hand the parser its text and a file name directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/support/temp_dir.h"
#include "tools/glyph_drawings.h"

namespace {

using tools::DrawingError;
using tools::parse_glyph_drawings;

// Every row ends in a newline, so rows(n) moves the text on by exactly n lines; the expected line
// numbers below are counted on that.
std::string rows(int n, const std::string& row = "#.......") {
  std::string out;
  for (int i = 0; i < n; ++i) out += row + "\n";
  return out;
}

TEST(GlyphDrawings, ReadsCodesRowsAndLines) {
  std::string text = "; a comment\n\nglyph 128  first\n" + rows(15) + "...##...\n" + "\n; between\nglyph 0xAD\r\n" +
                     rows(16, "########  \r");
  auto drawings = parse_glyph_drawings(text, "pattern.txt");
  // Stops the test here on a wrong count, as the indexing below would run past the end.
  ASSERT_EQ(drawings.size(), 2u);
  EXPECT_EQ(drawings[0].code, 128);
  EXPECT_EQ(drawings[0].line, 3);
  EXPECT_EQ(drawings[0].file, "pattern.txt");
  // The leftmost dot is the highest bit: "#......." gives 0x80 and "...##..." gives 0x18.
  EXPECT_EQ(drawings[0].rows[0], 0x80);
  EXPECT_EQ(drawings[0].rows[15], 0x18);
  EXPECT_EQ(drawings[1].code, 0xAD);
  EXPECT_EQ(drawings[1].line, 22);
  EXPECT_EQ(drawings[1].rows[7], 0xFF);
}

TEST(GlyphDrawings, ReadsTheCharacterATerminalShows) {
  std::string text = "glyph 128 \"b\"  background pattern\n" + rows(16) + "glyph 137  \"←\"\n" + rows(16) +
                     "glyph 233  #  a sketch letter, not a character to show\n" + rows(16);
  auto drawings = parse_glyph_drawings(text, "pattern.txt");
  ASSERT_EQ(drawings.size(), 3u);
  EXPECT_EQ(drawings[0].shows, U'b');
  EXPECT_EQ(drawings[1].shows, U'←');
  // Unquoted text after the code is only a note, so shows stays 0.
  EXPECT_EQ(drawings[2].shows, 0u);
}

TEST(GlyphDrawings, RejectsAMalformedDrawingWithFileAndLine) {
  struct Case {
    std::string text;
    std::string message;  // the start of what the error says
  };
  const std::string head = "; blocks\nglyph 229\n";  // the drawing's rows start on line 3
  const Case cases[] = {
      {head + rows(4) + "#######\n" + rows(11), "blocks.txt:7: row 5 of glyph 229 is not 8 dots"},
      {head + rows(4) + "#########\n" + rows(11), "blocks.txt:7: row 5 of glyph 229 is not 8 dots"},
      {head + rows(2) + "##x.....\n" + rows(13), "blocks.txt:5: row 3 of glyph 229 is not 8 dots"},
      {head + rows(2) + "##  ....\n" + rows(13), "blocks.txt:5: row 3 of glyph 229 is not 8 dots"},
      {head + rows(15), "blocks.txt:2: glyph 229 has 15 rows; a glyph needs 16"},
      {head + rows(15) + "glyph 230\n" + rows(16), "blocks.txt:2: glyph 229 has 15 rows"},
      {head + rows(17), "blocks.txt:19: a 17th row, or a row before the first 'glyph CODE' line"},
      {"........\n" + head + rows(16), "blocks.txt:1: a 17th row, or a row before"},
      {head + rows(16) + "glyph 256\n" + rows(16), "blocks.txt:19: glyph code '256' is not a number 0-255"},
      {head + rows(16) + "glyph twelve\n" + rows(16), "blocks.txt:19: glyph code 'twelve' is not a number"},
      {head + rows(16) + "glyph\n" + rows(16), "blocks.txt:19: glyph without a code"},
      {head + rows(16) + "glyph229\n", "blocks.txt:19: expected 'glyph CODE' or a row of 8 dots"},
      {head + rows(16) + "# a comment in the wrong style\n", "blocks.txt:19: expected 'glyph CODE'"},
      {"glyph 229 \"ab\"\n" + rows(16), "blocks.txt:1: the character to show goes in double quotes"},
      {"glyph 229 \"\"\n" + rows(16), "blocks.txt:1: the character to show goes in double quotes"},
      {"glyph 229 \"b\n" + rows(16), "blocks.txt:1: the character to show goes in double quotes"},
  };
  for (const Case& c : cases) {
    try {
      parse_glyph_drawings(c.text, "blocks.txt");
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const DrawingError& e) {
      // Compares only as many characters as the case gives, so a case may leave out the message's
      // tail.
      EXPECT_EQ(std::string(e.what()).substr(0, c.message.size()), c.message) << e.what();
    }
  }
}

TEST(GlyphDrawings, AnUnreadableFileIsNamed) {
  test::TempDir dir;
  try {
    tools::read_glyph_drawings(dir.file("none.txt"));
    ADD_FAILURE();
  } catch (const DrawingError& e) {
    EXPECT_EQ(std::string(e.what()), dir.file("none.txt") + ":0: cannot read the file");
  }
  auto drawings = tools::read_glyph_drawings(dir.write("one.txt", "glyph 173\n" + rows(16)));
  ASSERT_EQ(drawings.size(), 1u);
  EXPECT_EQ(drawings[0].file, dir.file("one.txt"));
}

}  // namespace
