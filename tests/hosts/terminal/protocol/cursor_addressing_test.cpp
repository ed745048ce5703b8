// Whether a terminfo entry can place the cursor: the system's entries, and entries made here in
// both compiled formats with cursor_address present, absent, cancelled or out of reach.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "hosts/terminal/protocol/colour_detect.h"
#include "hosts/terminal/protocol/cursor_addressing.h"
#include "tests/support/temp_dir.h"

namespace {

using hosts::terminal::cannot_place_cursor;
using hosts::terminal::terminfo_has_cursor_address;

// Appends the low byte first, so 0432 (0x011A) becomes 1A 01. Negative offsets come out in two's
// complement: -1 as FF FF, -2 as FE FF.
void put16(std::string& b, int v) {
  b += static_cast<char>(v & 0xFF);
  b += static_cast<char>((v >> 8) & 0xFF);
}

// A compiled entry named "made" with `strings` string offsets, the 11th (cup) being `cup`
// (-1 absent, -2 cancelled), in the 16-bit or the 32-bit number format, with one number.
std::string entry(int strings, int cup, bool wide = false) {
  std::string b;
  const std::string names = "made|an entry of the test's";
  const std::string table = "\x1b[%i%p1%d;%p2%dH";
  // The first number tells the reader how wide the numbers section is: two bytes each after 0432,
  // four after 01036. String offsets stay 16-bit in both formats.
  put16(b, wide ? 01036 : 0432);
  // The sizes of the names and of the string table count their closing NUL: 28 for the 27
  // characters here.
  put16(b, static_cast<int>(names.size() + 1));
  put16(b, 2);  // booleans
  put16(b, 1);  // numbers
  put16(b, strings);
  put16(b, static_cast<int>(table.size() + 1));
  b += names + '\0';
  b += std::string(2, '\1');
  // Numbers must start at an even offset. With these names, 12 + 28 + 2 = 42 is already even; a
  // name one character longer would need the pad byte.
  if (b.size() % 2) b += '\0';
  if (wide)
    b += std::string("\x50\0\0\0", 4);
  else
    b += std::string("\x50\0", 2);
  // Index 10 is the 11th string. With `strings` at 10 the loop ends before it, so `cup` is never
  // written.
  for (int i = 0; i < strings; ++i) put16(b, i == 10 ? cup : -1);
  b += table + '\0';
  return b;
}

// The table holds 17 bytes, so offset 200 lies beyond it. The cut at 40 bytes keeps just the
// header and the names.
TEST(CursorAddressing, EntriesWithAndWithoutCup) {
  const struct {
    const char* what;
    std::string bytes;
    bool has;
  } cases[] = {
      {"cup at the table's start", entry(20, 0), true},
      {"cup in the 32-bit format", entry(20, 0, true), true},
      {"cup absent", entry(20, -1), false},
      {"cup cancelled", entry(20, -2), false},
      {"too few strings to have cup", entry(10, 0), false},
      {"cup past the table", entry(20, 200), false},
      {"cut short before the strings", entry(20, 0).substr(0, 40), false},
      {"no entry at all", "", false},
      {"not a terminfo entry", "#!/bin/sh\necho hello\n", false},
  };
  for (const auto& c : cases) EXPECT_EQ(terminfo_has_cursor_address(c.bytes), c.has) << c.what;
}

TEST(CursorAddressing, TheSystemsEntries) {
  const auto folders = hosts::terminal::terminfo_folders();
  const struct {
    const char* term;
    bool has;
  } cases[] = {{"xterm-256color", true}, {"linux", true}, {"screen", true}, {"dumb", false}};
  for (const auto& c : cases) {
    const auto e = hosts::terminal::read_terminfo_entry(c.term, folders);
    ASSERT_TRUE(e) << c.term << " has no terminfo entry here (Debian: ncurses-base)";
    EXPECT_EQ(terminfo_has_cursor_address(*e), c.has) << c.term;
  }
}

TEST(CursorAddressing, WhatTermNamesDecides) {
  const char* was = std::getenv("TERM");
  // Copied before the loop, as setenv and unsetenv may invalidate the pointer getenv gave.
  const std::string term_before = was ? was : "";
  test::TempDir dir;
  std::filesystem::create_directories(dir.path() / "m");
  // Entries are looked up in a folder named after their first letter, hence "m".
  dir.write("m/made", entry(20, -1));
  ::setenv("TERMINFO", dir.path().c_str(), 1);
  // A terminal is refused only on an entry that lacks cup; an unknown, empty or unset TERM is let
  // through.
  const struct {
    const char* term;  // none: unset
    bool refused;
  } cases[] = {{"dumb", true},          {"made", true}, {"xterm-256color", false},
               {"no-such-term", false}, {"", false},    {nullptr, false}};
  for (const auto& c : cases) {
    if (c.term)
      ::setenv("TERM", c.term, 1);
    else
      ::unsetenv("TERM");
    const auto why = cannot_place_cursor();
    // EXPECT, unlike ASSERT, carries on after a failure, so TERM is still put back below.
    EXPECT_EQ(why.has_value(), c.refused) << (c.term ? c.term : "(unset)");
    if (why) {
      EXPECT_NE(why->find(std::string("TERM=") + c.term), std::string::npos) << *why;
    }
  }
  ::unsetenv("TERMINFO");
  if (was)
    ::setenv("TERM", term_before.c_str(), 1);
  else
    ::unsetenv("TERM");
}

}  // namespace
