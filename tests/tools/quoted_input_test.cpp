#include "tools/quoted_input.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

TEST(QuotedInput, ShowsWhatTheInputHoldsWithoutDoingIt) {
  struct Case {
    std::string input;
    std::string shown;
  };
  const Case cases[] = {
      {"autorzy", "'autorzy'"},
      {"Zażółć gęślą jaźń", "'Zażółć gęślą jaźń'"},
      // A terminal's commands: retitle the window, ring, clear the screen.
      {"\x1b]0;pwned\x07\x1b[2J", "'\\x1b]0;pwned\\x07\\x1b[2J'"},
      {"a\tb\r\0c"s, "'a\\x09b\\x0d\\x00c'"},
      {"\x7f", "'\\x7f'"},
      // The C1 controls as UTF-8 (U+009B is a terminal's one-byte CSI), and as raw bytes, which
      // are no UTF-8.
      {"\xc2\x9b"
       "2J",
       "'\\u009b2J'"},
      {"\x9b"
       "2J \xb1",
       "'\\x9b2J \\xb1'"},
      // Characters that show as nothing or turn the text around.
      {"\xef\xbb\xbf#", "'\\ufeff#'"},
      {"a\u200bb\u202ec", "'a\\u200bb\\u202ec'"},
  };
  for (const Case& c : cases) EXPECT_EQ(tools::quoted(c.input), c.shown) << c.shown;
}

TEST(QuotedInput, CutsALongPieceAndSaysItsLength) {
  EXPECT_EQ(tools::quoted(std::string(60, 'x')), "'" + std::string(60, 'x') + "'");
  EXPECT_EQ(tools::quoted(std::string(1 << 20, 'x')), "'" + std::string(60, 'x') + "…' (1048576 bytes)");
  // Characters are counted, not bytes, and an escape is one character.
  EXPECT_EQ(tools::quoted("żółw\x1b"
                          "abc",
                          5),
            "'żółw\\x1b…' (11 bytes)");
  EXPECT_EQ(tools::quoted("", 5), "''");
  // A name a message opens with is escaped the same, never cut.
  EXPECT_EQ(tools::shown("s1/" + std::string(100, 'a') + "\x1b[2J.txt"),
            "s1/" + std::string(100, 'a') + "\\x1b[2J.txt");
}

}  // namespace
