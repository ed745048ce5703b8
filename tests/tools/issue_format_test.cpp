/*
 * Checks the byte layout of issue files in both directions, and the mapping between characters and
 * the bytes of lines. A chunk is a four-byte header, text size then line count, followed by lines
 * that each end in NUL; chunk_bytes writes one and parse_issue_file reads a whole file of them.
 * Damage is returned as messages beside the chunks, so the tests look at both. Literals with NULs
 * inside carry the s suffix, because a plain C string would stop at the first one.
 */
#include <gtest/gtest.h>

#include "base/codepage.h"
#include "tools/issue_format.h"
#include "tools/issue_sections.h"

namespace {

using namespace std::string_literals;

// The text size counts the NULs: "ab", "" and "c" take 3 + 1 + 2 = 6 bytes in 3 lines.
TEST(IssueFormat, WritesAChunkAsHeaderAndNulEndedLines) {
  EXPECT_EQ(issue::chunk_bytes({"ab", "", "c"}),
            "\x06\x00\x03\x00"
            "ab\0\0c\0"s);
  EXPECT_EQ(issue::chunk_bytes({}), "\0\0\0\0"s);
  // Little-endian 16-bit fields.
  std::string big = issue::chunk_bytes(issue::Lines(300, std::string(2, 'x')));
  // 300 lines of two characters and a NUL make 900 bytes, 0x0384, and 300 is 0x012C; the low byte
  // comes first.
  EXPECT_EQ(big.substr(0, 4), "\x84\x03\x2C\x01");
  // 65536 is one more than a 16-bit field can hold, so the writer throws instead of letting the
  // count wrap to 0.
  EXPECT_THROW(issue::chunk_bytes(issue::Lines(65536, "")), std::length_error);
}

TEST(IssueFormat, ReadsChunksBackInFileOrder) {
  std::string bytes = issue::chunk_bytes({"jeden", "dwa"}) + issue::chunk_bytes({}) + issue::chunk_bytes({"\xA5"});
  issue::IssueFile f = issue::parse_issue_file(bytes);
  EXPECT_TRUE(f.damage.empty());
  ASSERT_EQ(f.chunks.size(), 3u);
  EXPECT_EQ(f.chunks[0].lines, (issue::Lines{"jeden", "dwa"}));
  // The first chunk takes 4 + 6 + 4 = 14 bytes. The empty one is a bare header of 4, so the third
  // starts at 18.
  EXPECT_EQ(f.chunks[1].offset, 14u);
  EXPECT_EQ(f.chunks[1].lines, issue::Lines{});
  EXPECT_EQ(f.chunks[2].offset, 18u);
  EXPECT_EQ(f.chunks[2].lines, issue::Lines{"\xA5"});
}

TEST(IssueFormat, CountsTheBytesAfterTheLastCountedLine) {
  // The text is 7 bytes but one line is counted. "ab" and its NUL use 3, and the 4 left over are
  // reported as unused, not as damage.
  issue::IssueFile f = issue::parse_issue_file(
      "\x07\x00\x01\x00"
      "ab\0cd\0e"s);
  EXPECT_TRUE(f.damage.empty());
  EXPECT_EQ(f.chunks[0].lines, issue::Lines{"ab"});
  EXPECT_EQ(f.chunks[0].unused, 4u);
}

struct Damage {
  const char* name;
  std::string bytes;
  std::vector<std::string> damage;
};

// googletest finds this by argument lookup and prints the case's name instead of the raw bytes.
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

class IssueFileDamage : public ::testing::TestWithParam<Damage> {};

// The whole list is compared, so an extra message, a lacking one or a changed order fails.
TEST_P(IssueFileDamage, IsToldInWords) {
  EXPECT_EQ(issue::parse_issue_file(GetParam().bytes).damage, GetParam().damage);
}

// Chunks are numbered from 0 and offsets count from the start of the file: {"a"} takes 6 bytes, so
// the cut header stands at byte 6. A wrong line count doesn't stop the reading, as text_size still
// tells where the next chunk begins; that is how chunks 0 and 2 are both reported in the last
// case. The names become test names, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Files, IssueFileDamage,
    ::testing::Values(Damage{"Sound", issue::chunk_bytes({"a"}) + issue::chunk_bytes({}), {}}, Damage{"Empty", "", {}},
                      Damage{"HeaderCutShort",
                             issue::chunk_bytes({"a"}) + "\x05\x00"s,
                             {"chunk 1: header cut short, 2 of its 4 bytes at byte 6"}},
                      Damage{"TextCutShort",
                             "\x0A\x00\x02\x00"
                             "ab\0c"s,
                             {"chunk 0: text_size is 10 but the file ends after 4 bytes of its text",
                              "chunk 0: line_count is 2 but what is left of its text holds 1 NUL-terminated line"}},
                      Damage{"TextCutAfterAllLines",
                             "\x0A\x00\x01\x00"
                             "ab\0"s,
                             {"chunk 0: text_size is 10 but the file ends after 3 bytes of its text"}},
                      Damage{"FewerLinesThanCounted",
                             "\x04\x00\x03\x00"
                             "ab\0c"s +
                                 issue::chunk_bytes({"x"}),
                             {"chunk 0: line_count is 3 but its text holds 1 NUL-terminated line"}},
                      Damage{"DamageInTwoChunks",
                             "\x00\x00\x01\x00"s + issue::chunk_bytes({"ok"}) +
                                 "\x02\x00\x02\x00"
                                 "z\0"s,
                             {"chunk 0: line_count is 1 but its text holds 0 NUL-terminated lines",
                              "chunk 2: line_count is 2 but its text holds 1 NUL-terminated line"}}),
    [](const ::testing::TestParamInfo<Damage>& p) { return std::string(p.param.name); });

TEST(IssueFormat, MapsCharactersToTheBytesOfLines) {
  EXPECT_EQ(issue::line_byte(U'a'), 'a');
  EXPECT_EQ(issue::line_byte(U'ą'), 0xA5);
  EXPECT_EQ(issue::line_byte(U'Ż'), 0xBD);
  EXPECT_EQ(issue::line_byte(U'☺'), 0x01);  // the PC's graphic symbols stand for bytes 1-31
  EXPECT_EQ(issue::line_byte(U'⌂'), 0x7F);
  EXPECT_EQ(issue::line_byte(U'\u00A0'), 0xFF);
  EXPECT_EQ(issue::line_byte(U'§'), 0xF5);  // the code page's own, not 0x15 which shows it too
  EXPECT_EQ(issue::line_byte(U'\t'), std::nullopt);
  EXPECT_EQ(issue::line_byte(U'\r'), std::nullopt);
  // The control character itself is refused, though byte 0x7F is reachable through the symbol it
  // shows as.
  EXPECT_EQ(issue::line_byte(0x7F), std::nullopt);
  EXPECT_EQ(issue::line_byte(U'€'), std::nullopt);
  EXPECT_EQ(issue::line_byte(U'ñ'), std::nullopt);
}

TEST(IssueFormat, LineBytesRoundTripThroughUtf8) {
  // Every byte a line can hold but 0x15 comes back from its UTF-8 as itself.
  for (int b = 1; b < 256; ++b) {
    // Byte 0x15 shows as §, which maps back to 0xF5. The loop leaves out 0 as well, since NUL ends
    // a line.
    if (b == 0x15) continue;
    std::string utf8 = issue::line_to_utf8(std::string(1, static_cast<char>(b)));
    std::size_t i = 0;
    char32_t c = utf8::next_lenient(utf8, i);
    // The decoder moves i past what it read, so this proves that the byte became exactly one
    // character.
    EXPECT_EQ(i, utf8.size());
    EXPECT_EQ(issue::line_byte(c), b) << "byte " << b;
  }
}

TEST(IssueSections, AreTheTableOfContentsCounts) {
  std::vector<int> sizes;
  for (int s = 0; s < issue::section_count; ++s) sizes.push_back(issue::section_size(s));
  EXPECT_EQ(sizes, (std::vector<int>{4, 12, 11, 3, 8, 5, 14, 7}));
  // Sections count from 0. The seven before the last hold 4 + 12 + 11 + 3 + 8 + 5 + 14 = 57
  // articles, and its own 7 make 64.
  EXPECT_EQ(issue::first_article(7), 57);
  EXPECT_EQ(issue::article_total(), 64);
}

}  // namespace
