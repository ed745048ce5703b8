// The issue files' layout: chunks written as header and NUL-ended lines, read back in file order,
// their damage told in words, and the shape of a whole run of chunks.
#include "formats/issue_file.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

TEST(IssueFile, WritesAChunkAsHeaderAndNulEndedLines) {
  EXPECT_EQ(issue::chunk_bytes({"ab", "", "c"}),
            "\x06\x00\x03\x00"
            "ab\0\0c\0"s);
  EXPECT_EQ(issue::chunk_bytes({}), "\0\0\0\0"s);
  // Little-endian 16-bit fields.
  std::string big = issue::chunk_bytes(issue::Lines(300, std::string(2, 'x')));
  // Each line is two letters and a NUL: 300 x 3 = 900 = 0x0384, stored as 84 03, and 300 lines =
  // 0x012C, stored as 2C 01.
  EXPECT_EQ(big.substr(0, 4), "\x84\x03\x2C\x01");
  // 65536 empty lines need 65536 NULs, so both the size and the count pass the 65535 that a 16-bit
  // field holds.
  EXPECT_THROW(issue::chunk_bytes(issue::Lines(65536, "")), std::length_error);
}

TEST(IssueFile, ReadsChunksBackInFileOrder) {
  std::string bytes = issue::chunk_bytes({"jeden", "dwa"}) + issue::chunk_bytes({}) + issue::chunk_bytes({"\xA5"});
  issue::IssueFile f = issue::parse_issue_file(bytes);
  EXPECT_TRUE(f.damage.empty());
  ASSERT_EQ(f.chunks.size(), 3u);
  EXPECT_EQ(f.chunks[0].lines, (issue::Lines{"jeden", "dwa"}));
  // The first chunk is 4 header bytes, 6 for jeden and 4 for dwa, 14 in all; the empty chunk adds
  // only its header, which puts the third at 18.
  EXPECT_EQ(f.chunks[1].offset, 14u);
  EXPECT_EQ(f.chunks[1].lines, issue::Lines{});
  EXPECT_EQ(f.chunks[2].offset, 18u);
  EXPECT_EQ(f.chunks[2].lines, issue::Lines{"\xA5"});
}

TEST(IssueFile, CountsTheBytesAfterTheLastCountedLine) {
  // Of the 7 text bytes the one counted line takes 3, leaving 4 unused. Such a remainder is
  // reported but is no damage.
  issue::IssueFile f = issue::parse_issue_file(
      "\x07\x00\x01\x00"
      "ab\0cd\0e"s);
  EXPECT_TRUE(f.damage.empty());
  EXPECT_EQ(f.chunks[0].lines, issue::Lines{"ab"});
  EXPECT_EQ(f.chunks[0].unused, 4u);
}

// A file's bytes and the full list of messages it must give, in order; an empty list means sound.
// The name becomes part of the test's name, so it must be unique and free of spaces.
struct Damage {
  const char* name;
  std::string bytes;
  std::vector<std::string> damage;
};

void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

class IssueFileDamage : public ::testing::TestWithParam<Damage> {};

TEST_P(IssueFileDamage, IsToldInWords) {
  EXPECT_EQ(issue::parse_issue_file(GetParam().bytes).damage, GetParam().damage);
}

// A text cut short may earn two messages, as its lines are counted in what is left: ab, NUL, c
// holds one ended line of the two promised. Where the size holds but lines are too few, reading
// goes on, so chunk 2 still gets its own message.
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
                      Damage{"TextCutAfterOneByte",
                             "\x0A\x00\x00\x00"
                             "a"s,
                             {"chunk 0: text_size is 10 but the file ends after 1 byte of its text"}},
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
                              "chunk 2: line_count is 2 but its text holds 1 NUL-terminated line"}},
                      // The viewer's chunk number is one byte: chunk 256 and on are no issue's.
                      Damage{"PastTheChunksTheViewerReaches",
                             std::string(257 * 4, '\0'),
                             {"the file goes on after chunk 255 with 4 bytes that no screen reads (the viewer reaches "
                              "chunks 0-255)"}}),
    [](const ::testing::TestParamInfo<Damage>& p) { return std::string(p.param.name); });

TEST(IssueFile, IsReadAsFarAsTheViewerReaches) {
  // A chunk is at most a 4-byte header and 65535 text bytes, 65539 together.
  EXPECT_EQ(issue::largest_file, 256u * 65539u);
  // Four zero bytes are a sound chunk without text, so 300 of them show the cap at 256 chunks, the
  // last at byte 1020.
  const issue::IssueFile f = issue::parse_issue_file(std::string(300 * 4, '\0'));
  EXPECT_EQ(f.chunks.size(), 256u);
  EXPECT_EQ(f.chunks[255].offset, 255u * 4u);
  EXPECT_EQ(issue::parse_issue_file(std::string(256 * 4, '\0')).damage.size(), 0u);
}

TEST(IssueFile, ReadsAHeadersFieldsLittleEndian) {
  const std::uint8_t header[issue::header_size] = {0x84, 0x03, 0x2C, 0x01};
  EXPECT_EQ(issue::header_text_size(header), 900);
  EXPECT_EQ(issue::header_line_count(header), 300);
}

TEST(IssueFile, AChunkRunEndsExactlyAtItsLastChunk) {
  struct Case {
    const char* what;
    std::string bytes;
    bool run;
  };
  const Case cases[] = {
      {"one chunk", issue::chunk_bytes({"ab"}), true},
      {"chunks of no text", issue::chunk_bytes({}) + issue::chunk_bytes({}), true},
      // Only the sizes make the shape: a line count the text does not hold is the lines' damage.
      {"fewer lines than counted",
       "\x02\x00\x05\x00"
       "a\0"s,
       true},
      {"nothing", "", false},
      {"a header cut short", issue::chunk_bytes({"a"}) + "\x01\x00"s, false},
      {"a text cut short",
       "\x05\x00\x01\x00"
       "ab\0"s,
       false},
      {"bytes after the last chunk's text", issue::chunk_bytes({"a"}) + "\x00\x00\x00\x00\x00"s, false},
  };
  // Empty input is no run, though the parser finds no damage in it. In the last case four of the
  // five trailing zeros pass as an empty chunk and the fifth is a header cut short.
  for (const Case& c : cases) EXPECT_EQ(issue::is_chunk_run(c.bytes), c.run) << c.what;
}

}  // namespace
