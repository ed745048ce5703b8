/*
 * Feeds script text to parse_script and checks the items that come back: their kind, DOS bytes,
 * wait and source line. A wait makes no item of its own but is added to the next item's wait_us,
 * and a quoted string becomes one item per character. Bad text throws ScriptError, whose message
 * starts with the line number.
 */
#include <gtest/gtest.h>

#include "hosts/headless/script.h"

namespace {

using hosts::headless::parse_script;
using hosts::headless::ScriptError;
using hosts::headless::ScriptItem;
using Bytes = std::vector<std::uint8_t>;

// A key with a character gives one byte; the others give 0 and then an extended code. Ctrl with a
// letter gives its place in the alphabet, so Ctrl+C is 3. "byte" and "ext" take decimal or hex:
// "ext 72" is the same pair as Up, 0 and 0x48.
TEST(Script, KeyItemsGiveDosBytes) {
  struct Case {
    const char* text;
    Bytes bytes;
  };
  const Case cases[] = {
      {"Enter", {13}},
      {"Esc", {27}},
      {"Tab", {9}},
      {"Space", {32}},
      {"Backspace", {8}},
      {"Up", {0, 0x48}},
      {"Down", {0, 0x50}},
      {"Left", {0, 0x4B}},
      {"Right", {0, 0x4D}},
      {"Home", {0, 0x47}},
      {"End", {0, 0x4F}},
      {"PgUp", {0, 0x49}},
      {"PgDn", {0, 0x51}},
      {"Ins", {0, 0x52}},
      {"Del", {0, 0x53}},
      {"F1", {0, 0x3B}},
      {"F5", {0, 0x3F}},
      {"F10", {0, 0x44}},
      {"F11", {0, 0x85}},
      {"F12", {0, 0x86}},
      {"Shift+F1", {0, 0x54}},
      {"Ctrl+F1", {0, 0x5E}},
      {"Alt+F1", {0, 0x68}},
      {"Shift+Tab", {0, 0x0F}},
      {"Ctrl+Left", {0, 0x73}},
      {"Ctrl+PgUp", {0, 0x84}},
      {"Alt+Up", {0, 0x98}},
      {"Ctrl+A", {1}},
      {"Ctrl+C", {3}},
      {"Alt+X", {0, 0x2D}},
      {"Alt+1", {0, 0x78}},
      {"Alt+=", {0, 0x83}},
      {"byte 0x41", {0x41}},
      {"byte 0", {0}},
      {"ext 72", {0, 72}},
      {"ext 0x3f", {0, 0x3F}},
      {"byte 255", {255}},
      {"ext 0xFF", {0, 255}},
  };
  for (const Case& c : cases) {
    auto script = parse_script(c.text);
    // An assertion, not an expectation, because script[0] must exist for the checks below.
    ASSERT_EQ(script.size(), 1u) << c.text;
    EXPECT_EQ(script[0].kind, ScriptItem::Kind::Key) << c.text;
    EXPECT_EQ(script[0].bytes, c.bytes) << c.text;
  }
}

// The script's own escape \" stands for one quote, so the string holds five characters. The Polish
// letters take two bytes each in UTF-8 but come out as one byte each.
TEST(Script, StringsTypeCodePage852OneKeyEach) {
  auto script = parse_script("\"aą \\\"Ż\"");
  ASSERT_EQ(script.size(), 5u);
  EXPECT_EQ(script[0].bytes, Bytes{'a'});
  EXPECT_EQ(script[1].bytes, Bytes{0xA5});
  EXPECT_EQ(script[2].bytes, Bytes{' '});
  EXPECT_EQ(script[3].bytes, Bytes{'"'});
  EXPECT_EQ(script[4].bytes, Bytes{0xBD});
}

TEST(Script, WaitsCommentsAndSnaps) {
  auto script = parse_script(
      "# a comment\n"
      "wait 100 wait 0x10 Enter   # waits add up\n"
      "snap\n"
      "Esc wait 5\n");  // a trailing wait has nothing to wait for
  ASSERT_EQ(script.size(), 3u);
  // 100 + 0x10 = 116 ms, kept in microseconds.
  EXPECT_EQ(script[0].wait_us, 116000u);
  EXPECT_EQ(script[0].line, 2);
  EXPECT_EQ(script[1].kind, ScriptItem::Kind::Snap);
  // The sum went to Enter, so counting starts again from zero for the snap.
  EXPECT_EQ(script[1].wait_us, 0u);
  EXPECT_EQ(script[2].bytes, Bytes{27});
  EXPECT_TRUE(parse_script("").empty());
  EXPECT_TRUE(parse_script("  # only a comment\n\n").empty());
}

// 999999999999 + 1 is exactly the limit of 10^12 ms. Esc can wait as long again, so the limit
// holds for each item and not for the script as a whole.
TEST(Script, TakesTheLongestWaitExactly) {
  auto script = parse_script("wait 999999999999 wait 1 Enter wait 1000000000000 Esc");
  ASSERT_EQ(script.size(), 2u);
  EXPECT_EQ(script[0].wait_us, 1000000000000u * 1000);
  EXPECT_EQ(script[1].wait_us, 1000000000000u * 1000);
}

TEST(Script, ErrorsNameTheLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"Enter\nFoo", "line 2: unknown item 'Foo'"},
      {"wait", "line 1: 'wait' needs a number"},
      {"wait x1", "line 1: 'x1' is not a number"},
      {"byte 256", "line 1: '256' is not a byte"},
      {"ext 0x100", "line 1: '0x100' is not a byte"},
      // Waits that would wrap the clock's microseconds (2^64 / 1000 ms and near it, or a sum).
      {"wait 18446744073709552", "line 1: a wait of 18446744073709552 ms (an item waits at most 1000000000000 ms)"},
      {"wait 99999999999999999999", "line 1: '99999999999999999999' is not a number"},
      {"wait 1000000000000\nwait 1 snap",
       "line 2: a wait of 1000000000000 + 1 ms (an item waits at most 1000000000000 ms)"},
      {"\"abc", "line 1: unterminated string"},
      {"\n\"€\"", "line 2: '€' is not in code page 852"},
      {"Ctrl+1", "line 1: no DOS key for 'Ctrl+1'"},
      {"Hyper+A", "line 1: unknown item 'Hyper+A'"},
  };
  for (const Case& c : cases) {
    try {
      parse_script(c.text);
      // Records the failure and lets the remaining cases run; without it a wrongly accepted script
      // would go unnoticed.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const ScriptError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

}  // namespace
