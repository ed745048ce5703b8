#include <gtest/gtest.h>

#include <set>

#include "kit/keys.h"
#include "tests/support/headless_session.h"

namespace {

TEST(Keys, ReadKeySetsCodeAndExtendedFlag) {
  test::HeadlessSession s("Up \"a\" ext 0x54 byte 0");
  EXPECT_EQ(read_key(), 72);
  EXPECT_EQ(key_code, 72);
  EXPECT_EQ(key_extended, 1);
  EXPECT_EQ(read_key(), 97);
  EXPECT_EQ(key_extended, 0);
  EXPECT_EQ(read_key(), 0x54);
  EXPECT_EQ(key_extended, 1);
  // A raw 0 is taken as an extended key whose scan code is the next byte: none comes, so the
  // script is used up while the read waits.
  EXPECT_THROW(read_key(), machine::RunStopped);
}

TEST(Keys, PollKeyLeavesTheStateWhenNothingWaits) {
  test::HeadlessSession s("wait 50 Down");
  key_code = 42;
  key_extended = 0;
  EXPECT_EQ(poll_key(), 0);
  EXPECT_EQ(key_code, 42);
  EXPECT_EQ(key_extended, 0);
  pc::delay(50);
  EXPECT_EQ(key_waiting(), 0xFF);
  EXPECT_EQ(poll_key(), 80);
  EXPECT_EQ(key_extended, 1);
}

TEST(Keys, ModifierStates) {
  test::HeadlessSession s;
  struct Case {
    std::uint8_t b17, b18, b96;
    std::uint8_t alt, ctrl, shift;
  };
  const Case cases[] = {
      {0x03, 0, 0, 0, 0, 3},        // both Shifts
      {0x02, 0, 0, 0, 0, 1},        // left Shift
      {0x01, 0, 0, 0, 0, 2},        // right Shift
      {0x08, 0, 0, 0, 0, 0},        // Alt flag, neither side
      {0x08, 0x02, 0x08, 3, 0, 0},  // both Alts
      {0x04, 0x01, 0, 0, 1, 0},     // left Ctrl
      {0x04, 0, 0x04, 0, 2, 0},     // right Ctrl
      {0x00, 0x03, 0x0C, 0, 0, 0},  // side bits without the flag
  };
  for (const Case& c : cases) {
    pc::set_bios_data(0x17, c.b17);
    pc::set_bios_data(0x18, c.b18);
    pc::set_bios_data(0x96, c.b96);
    EXPECT_EQ(alt_state(), c.alt) << int(c.b17);
    EXPECT_EQ(ctrl_state(), c.ctrl) << int(c.b17);
    EXPECT_EQ(shift_state(), c.shift) << int(c.b17);
  }
}

TEST(Keys, KeyboardHandlerKeepsHeldKeys) {
  test::HeadlessSession s("\"a\"");
  hook_keyboard(1);
  key_down[0x1D] = 1;
  hook_keyboard(0);
  pc::set_bios_data(0x17, 0xF0);
  hook_keyboard(1);
  EXPECT_EQ(key_down[0x1D], 0);  // zeroed on install
  s.machine.keyboard_scan(0x1E);
  EXPECT_EQ(key_down[0x1D], 1);
  EXPECT_FALSE(s.machine.keyboard().has_byte());  // DOS gets nothing
  s.machine.keyboard_scan(0x9E);
  EXPECT_EQ(key_down[0x1D], 0);
  // Right Ctrl and Alt come as E0 and the left keys' codes: they set the same entries, and the
  // prefix bytes read as releases of codes 0x60 and 0x61.
  key_down[0x5F] = key_down[0x60] = 1;
  s.machine.keyboard_scan(0xE0);
  s.machine.keyboard_scan(0x1D);
  s.machine.keyboard_scan(0xE1);
  EXPECT_EQ(key_down[0x1C], 1);
  EXPECT_EQ(key_down[0x5F], 0);
  EXPECT_EQ(key_down[0x60], 0);
  s.machine.keyboard_scan(0x00);  // code 0 changes nothing
  EXPECT_EQ(key_down[0x1C], 1);
  hook_keyboard(0);
  EXPECT_EQ(pc::bios_data(0x17), 0);  // lock states read as off
  s.machine.keyboard_scan(0x1E);
  EXPECT_EQ(read_key(), 'a');  // the BIOS's handler is back
}

TEST(Keys, WaitRetraceReturnsAtOnceDuringRetrace) {
  test::HeadlessSession s;
  wait_retrace();
  std::uint64_t t = s.machine.now_us();
  wait_retrace();
  EXPECT_LE(s.machine.now_us() - t, 1u);
  s.machine.advance_to(t + 2000);
  wait_blanking();
  EXPECT_TRUE(pc::inp(0x3DA) & 0x01);
}

TEST(Keys, ToneSoundsForItsDurationThenSilence) {
  test::HeadlessSession s;
  tone(1000, 30);
  ASSERT_EQ(s.host.tones().size(), 2u);
  EXPECT_EQ(s.host.tones()[0].t_us, 0u);
  EXPECT_NEAR(s.host.tones()[0].hz, 1000, 1);
  EXPECT_EQ(s.host.tones()[1], (hosts::headless::ToneEvent{30000, 0}));
}

TEST(Keys, ConsoleWrite) {
  test::HeadlessSession s;
  console_write("ab");
  console_write_line("c");
  EXPECT_EQ(s.host.console(), "abc\r\n");
}

TEST(Utilities, NumberText) {
  struct Case {
    std::uint32_t value;
    std::uint8_t base, width;
    const char* text;
  };
  const Case cases[] = {
      {0, 10, 0, "0"},
      {5, 10, 3, "005"},
      {1234, 10, 2, "1234"},
      {255, 16, 0, "FF"},
      {255, 16, 4, "00FF"},
      {35, 36, 0, "Z"},
      {5, 2, 0, "101"},
      {4294967295u, 10, 0, "4294967295"},
      {7, 10, 19, "0000000000000000007"},
      // Longer than 19 characters: the original ran past its buffer; the lowest 19 digits stay.
      {4294967295u, 2, 0, "1111111111111111111"},
      {1, 10, 40, "0000000000000000001"},
  };
  for (const Case& c : cases) EXPECT_STREQ(number_text(c.value, c.base, c.width), c.text) << c.value;
  EXPECT_EQ(number_text(1, 10, 0), number_buffer);
}

TEST(Utilities, ParseHexAndBcd) {
  EXPECT_EQ(parse_hex("1aF"), 431u);
  EXPECT_EQ(parse_hex(""), 0u);
  EXPECT_EQ(parse_hex("G"), 16u);
  EXPECT_EQ(parse_hex("FFFFFFFF"), 0xFFFFFFFFu);
  EXPECT_EQ(parse_hex("100000000"), 0u);  // wraps in 32 bits
  EXPECT_EQ(bcd_to_byte(0x59), 59);
  EXPECT_EQ(bcd_to_byte(0x00), 0);
  EXPECT_EQ(bcd_to_byte(0xFF), 165);  // nibbles above 9 go through the same formula
}

TEST(Utilities, Concat) {
  char dest[16] = "zzz";
  EXPECT_STREQ(concat(dest, "ab", "cd", ""), "abcd");
  EXPECT_EQ(concat(dest, "x", ""), dest);
  EXPECT_STREQ(concat(dest, "ab", "", "cd", ""), "ab");
  EXPECT_STREQ(concat(dest, ""), "");
  // Too small a destination: the text stops at its size instead of running past it.
  char small[5];
  EXPECT_STREQ(concat(small, "abc", "def", ""), "abcd");
}

TEST(Utilities, RandomBelowStaysInRangeAndRepeatsForASeed) {
  test::HeadlessSession s;
  std::set<int> seen;
  set_random_seed(1234);
  std::vector<int> first;
  for (int i = 0; i < 5000; ++i) {
    int v = random_below(7);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 7);
    seen.insert(v);
    if (i < 20) first.push_back(v);
  }
  EXPECT_EQ(seen.size(), 7u);
  set_random_seed(1234);
  for (int v : first) EXPECT_EQ(random_below(7), v);
  for (int i = 0; i < 100000; ++i) {
    int r = next_random();
    ASSERT_GE(r, 0);
    ASSERT_LE(r, 32767);
  }
  s.machine.set_calendar_base(0x12345);  // the seed is the low 16 bits of the time
  seed_random();
  int a = next_random();
  set_random_seed(0x2345);
  EXPECT_EQ(next_random(), a);
}

// A seed whose first draw is r, searched through the generator itself; -1 when none is.
int seed_drawing(int r) {
  for (int seed = 0; seed < 65536; ++seed) {
    set_random_seed(static_cast<std::uint16_t>(seed));
    if (next_random() == r) return seed;
  }
  return -1;
}

TEST(Utilities, RandomBelowFormula) {
  // (r * n) / 32768 in 32 bits: the highest draw gives n - 1, never n, and the lowest gives 0.
  struct Case {
    int r;
    std::int16_t n, want;
  };
  const Case cases[] = {
      {32767, 7, 6},         {32767, 4, 3}, {32767, 6, 5}, {32767, 1, 0},
      {32767, 32767, 32766}, {32767, 2, 1}, {0, 7, 0},     {0, 32767, 0},
  };
  for (const Case& c : cases) {
    int seed = seed_drawing(c.r);
    ASSERT_GE(seed, 0) << "no seed draws " << c.r;
    set_random_seed(static_cast<std::uint16_t>(seed));
    EXPECT_EQ(random_below(c.n), c.want) << "r " << c.r << " n " << c.n;
  }
  // And any draw: the same seed, the draw and the formula side by side.
  for (int seed = 0; seed < 200; ++seed) {
    set_random_seed(static_cast<std::uint16_t>(seed));
    int r = next_random();
    set_random_seed(static_cast<std::uint16_t>(seed));
    ASSERT_EQ(random_below(7), r * 7 / 32768) << seed;
  }
}

}  // namespace
