#include <gtest/gtest.h>

#include "base/codepage.h"
#include "tools/issue_lines.h"
#include "tools/issue_sections.h"

namespace {

using namespace std::string_literals;

TEST(IssueLines, MapsCharactersToTheBytesOfLines) {
  EXPECT_EQ(issue::line_byte(U'a'), 'a');
  EXPECT_EQ(issue::line_byte(U'ą'), 0xA5);
  EXPECT_EQ(issue::line_byte(U'Ż'), 0xBD);
  EXPECT_EQ(issue::line_byte(U'☺'), 0x01);  // the PC's graphic symbols stand for bytes 1-31
  EXPECT_EQ(issue::line_byte(U'⌂'), 0x7F);
  EXPECT_EQ(issue::line_byte(U'\u00A0'), 0xFF);
  EXPECT_EQ(issue::line_byte(U'§'), 0xF5);  // the code page's own, not 0x15 which shows it too
  EXPECT_EQ(issue::line_byte(U'\t'), std::nullopt);
  EXPECT_EQ(issue::line_byte(U'\r'), std::nullopt);
  EXPECT_EQ(issue::line_byte(0x7F), std::nullopt);
  EXPECT_EQ(issue::line_byte(U'€'), std::nullopt);
  EXPECT_EQ(issue::line_byte(U'ñ'), std::nullopt);
}

TEST(IssueLines, LineBytesRoundTripThroughUtf8) {
  // Every byte a line can hold but 0x15 comes back from its UTF-8 as itself.
  for (int b = 1; b < 256; ++b) {
    if (b == 0x15) continue;
    std::string utf8 = issue::line_to_utf8(std::string(1, static_cast<char>(b)));
    std::size_t i = 0;
    char32_t c = utf8::next_lenient(utf8, i);
    EXPECT_EQ(i, utf8.size());
    EXPECT_EQ(issue::line_byte(c), b) << "byte " << b;
  }
}

TEST(IssueSections, AreTheTableOfContentsCounts) {
  std::vector<int> sizes;
  for (int s = 0; s < issue::section_count; ++s) sizes.push_back(issue::section_size(s));
  EXPECT_EQ(sizes, (std::vector<int>{4, 12, 11, 3, 8, 5, 14, 7}));
  EXPECT_EQ(issue::first_article(7), 57);
  EXPECT_EQ(issue::article_total(), 64);
}

}  // namespace
