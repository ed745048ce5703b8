// UTF-8: the strict decoder takes only well-formed characters, the lenient one makes U+FFFD of
// the rest, and encoding round-trips through both.
#include "base/utf8.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// A refused sequence gives nullopt and leaves the index where it was; an accepted one moves it
// past its bytes, 3 for the euro sign.
TEST(Utf8, StrictDecodingTakesWellFormedCharactersOnly) {
  struct Case {
    const char* name;
    std::string bytes;
    std::optional<char32_t> c;
    std::size_t used;
  };
  const Case cases[] = {
      {"ASCII", "a", U'a', 1},
      {"two bytes", "\xC4\x85", U'ą', 2},
      {"three bytes", "\xE2\x82\xAC", U'€', 3},
      {"four bytes", "\xF0\x9F\x98\x80", U'\U0001F600', 4},
      {"highest", "\xF4\x8F\xBF\xBF", U'\U0010FFFF', 4},
      {"overlong two", "\xC0\x80", std::nullopt, 0},
      {"overlong three", "\xE0\x80\x80", std::nullopt, 0},
      {"overlong four", "\xF0\x80\x80\x80", std::nullopt, 0},
      {"surrogate", "\xED\xA0\x80", std::nullopt, 0},
      {"past U+10FFFF", "\xF4\x90\x80\x80", std::nullopt, 0},
      {"continuation first", "\x80", std::nullopt, 0},
      {"cut short", "\xC4", std::nullopt, 0},
      {"bad continuation", "\xE2\x28\xA1", std::nullopt, 0},
  };
  for (const Case& c : cases) {
    std::size_t i = 0;
    EXPECT_EQ(utf8::next_strict(c.bytes, i), c.c) << c.name;
    EXPECT_EQ(i, c.used) << c.name;
  }
}

TEST(Utf8, LenientDecodingMakesReplacementCharactersAndGoesOn) {
  // The literal is split because a hex escape takes every hex digit that follows: \x80 joined to b
  // would read as \x80b. The stray 80 and the C4 without its continuation each become one U+FFFD,
  // and the c after C4 is kept.
  const std::string s =
      "a\x80"
      "b\xC4"
      "c\xC4\x85";
  std::u32string got;
  for (std::size_t i = 0; i < s.size();) got += utf8::next_lenient(s, i);
  EXPECT_EQ(got, U"a\uFFFDb\uFFFDcą");
}

// The payload bits of C0 A2 are 0x22, a quote, and those of F0 80 80 AF are 0x2F, a slash, yet
// each whole sequence must come out as a single U+FFFD.
TEST(Utf8, LenientDecodingTakesNoOverlongFormSurrogateOrCodeBeyondUnicode) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"a quote in two bytes", "\xC0\xA2"},          {"a quote in three bytes", "\xE0\x80\xA2"},
      {"a slash in four bytes", "\xF0\x80\x80\xAF"}, {"a surrogate", "\xED\xA0\x80"},
      {"past U+10FFFF", "\xF4\x90\x80\x80"},
  };
  for (const Case& c : cases) {
    std::size_t i = 0;
    EXPECT_EQ(utf8::next_lenient(c.bytes, i), U'\uFFFD') << c.name;
    EXPECT_EQ(i, c.bytes.size()) << c.name << ": the sequence is passed over whole";
  }
}

TEST(Utf8, EncodingRoundTripsAndLengthsAgree) {
  // The values include both sides of each change in encoded length: 7F and 80, 7FF and 800, FFFD
  // and 10000.
  for (char32_t c :
       {U'\0', U'z', U'\x7F', U'\x80', U'ż', U'\u07FF', U'\u0800', U'\uFFFD', U'\U00010000', U'\U0010FFFF'}) {
    std::string out;
    utf8::append(out, c);
    EXPECT_EQ(out.size(), utf8::length(c));
    // char may be signed, so the cast keeps a lead byte such as C5 from turning negative.
    EXPECT_EQ(utf8::sequence_length(static_cast<unsigned char>(out[0])), out.size());
    std::size_t i = 0;
    EXPECT_EQ(utf8::next_strict(out, i), c);
    i = 0;
    EXPECT_EQ(utf8::next_lenient(out, i), c);
  }
}

}  // namespace
