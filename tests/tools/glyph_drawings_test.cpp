#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"
#include "tools/glyph_drawings.h"

namespace {

using tools::DrawingError;
using tools::parse_glyph_drawings;

// Repeats one row n times, each ended by a newline, so the default row takes 9 bytes and one line
// of the file. The line numbers and sizes expected below count on both.
std::string rows(int n, const std::string& row = "#.......") {
  std::string out;
  for (int i = 0; i < n; ++i) out += row + "\n";
  return out;
}

TEST(GlyphDrawings, ReadsCodesRowsAndLines) {
  std::string text = "; a comment\n\nglyph 128  first\n" + rows(15) + "...##...\n" + "\n; between\nglyph 0xAD\r\n" +
                     rows(16, "########  \r");
  auto drawings = parse_glyph_drawings(text, "pattern.txt");
  ASSERT_EQ(drawings.size(), 2u);
  EXPECT_EQ(drawings[0].code, 128);
  EXPECT_EQ(drawings[0].line, 3);
  EXPECT_EQ(drawings[0].file, "pattern.txt");
  // The leftmost dot is the highest bit: "#......." is 0x80 and "...##..." is 0x18.
  EXPECT_EQ(drawings[0].rows[0], 0x80);
  EXPECT_EQ(drawings[0].rows[15], 0x18);
  EXPECT_EQ(drawings[1].code, 0xAD);
  EXPECT_EQ(drawings[1].line, 22);
  EXPECT_EQ(drawings[1].rows[7], 0xFF);
}

TEST(GlyphDrawings, ReadsTheCharacterATerminalShows) {
  // The arrow takes several bytes in UTF-8 but counts as one character. Text after the closing
  // quote, or after a code with no quotes, is a remark, and without quotes shows stays 0.
  std::string text = "glyph 128 \"b\"  background pattern\n" + rows(16) + "glyph 137  \"←\"\n" + rows(16) +
                     "glyph 233  #  a sketch letter, not a character to show\n" + rows(16);
  auto drawings = parse_glyph_drawings(text, "pattern.txt");
  ASSERT_EQ(drawings.size(), 3u);
  EXPECT_EQ(drawings[0].shows, U'b');
  EXPECT_EQ(drawings[1].shows, U'←');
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
      // What is quoted of a row is shown, not done, and a long one is cut.
      {head + rows(4) + "##\x1b[2J..\n" + rows(11),
       "blocks.txt:7: row 5 of glyph 229 is not 8 dots of '#' or '.': '##\\x1b[2J..'"},
      {head + rows(4) + std::string(100000, '#') + "\n" + rows(11),
       "blocks.txt:7: row 5 of glyph 229 is not 8 dots of '#' or '.': '" + std::string(60, '#') + "…' (100000 bytes)"},
      {head + rows(2) + "##x.....\n" + rows(13), "blocks.txt:5: row 3 of glyph 229 is not 8 dots"},
      {head + rows(2) + "##  ....\n" + rows(13), "blocks.txt:5: row 3 of glyph 229 is not 8 dots"},
      {head + rows(15), "blocks.txt:2: glyph 229 has 15 rows; a glyph needs 16"},
      {head + rows(1), "blocks.txt:2: glyph 229 has 1 row; a glyph needs 16"},
      {head + rows(15) + "glyph 230\n" + rows(16), "blocks.txt:2: glyph 229 has 15 rows"},
      {head + rows(17), "blocks.txt:19: a 17th row, or a row before the first 'glyph CODE' line"},
      {"........\n" + head + rows(16), "blocks.txt:1: a 17th row, or a row before"},
      {head + rows(16) + "glyph 256\n" + rows(16), "blocks.txt:19: glyph code '256' is not a number 0-255"},
      {head + rows(16) + "glyph twelve\n" + rows(16), "blocks.txt:19: glyph code 'twelve' is not a number"},
      {head + rows(16) + "glyph \x1b]0;x\x07\n" + rows(16),
       "blocks.txt:19: glyph code '\\x1b]0;x\\x07' is not a number"},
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
      // A failure that doesn't stop the test, so the remaining cases still run.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const DrawingError& e) {
      // Only as much of the error as the case spells out is compared; the full text is printed on
      // a mismatch.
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

// What the build globs under the font/ folder may be anything: only a regular file of at
// most a drawing file's bound is read, and anything else is told in one line, at once.
TEST(GlyphDrawings, ReadsOnlyARegularFileOfBoundedSize) {
  // Opening a pipe that has no writer blocks, and /dev/zero never ends. The signal's default
  // action ends the whole test process.
  alarm(20);  // a read that blocks ends the run instead of hanging it
  test::TempDir dir;
  ASSERT_EQ(mkfifo(dir.file("pipe.txt").c_str(), 0600), 0);
  // The link's name ends like a drawing's, but what it leads to is a device, and that is what the
  // error must tell.
  std::filesystem::create_symlink("/dev/zero", dir / "zeros.txt");
  std::filesystem::create_directory(dir / "folder.txt");
  // One byte over the bound. The content is a single comment, so the size is what the error has to
  // name.
  const std::string huge = dir.write("huge.txt", std::string(tools::drawings_file_limit + 1, ';'));
  struct Case {
    std::string path;
    std::string told;
  };
  const Case cases[] = {
      {dir.file("pipe.txt"), "not a regular file (a pipe, a device or a socket)"},
      {dir.file("zeros.txt"), "not a regular file (a pipe, a device or a socket)"},
      {dir.file("folder.txt"), "a folder, not a file"},
      {huge, "larger than " + std::to_string(tools::drawings_file_limit) + " bytes"},
  };
  for (const Case& c : cases) {
    try {
      tools::read_glyph_drawings(c.path);
      ADD_FAILURE() << "read: " << c.path;
    } catch (const DrawingError& e) {
      EXPECT_EQ(std::string(e.what()), c.path + ":0: cannot read the file: " + c.told);
    }
  }
  // At the bound itself the file is read.
  const std::string comments =
      dir.write("full.txt", "glyph 173\n" + rows(16) + std::string(tools::drawings_file_limit - 10 - 16 * 9, ';'));
  // The size comes out at exactly the bound: "glyph 173\n" is 10 bytes, the 16 rows are 9 bytes
  // each, and semicolons fill the rest as one comment.
  EXPECT_EQ(tools::read_glyph_drawings(comments).size(), 1u);
  // Cancels the pending alarm, which would otherwise end the process during a later test.
  alarm(0);
}

}  // namespace
