// The HID usage to set-1 table: make and break bytes of every key the programs use, and the
// typewriter keys checked against what the BIOS's US layout makes of their codes.
#include "hosts/realtime/set1_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/machine.h"
#include "tests/support/headless_session.h"

namespace {

using hosts::realtime::scan_bytes;
namespace hid = hosts::hid;

// Copies the first `count` entries of the result into a vector, so that one EXPECT_EQ compares
// both the length and the values. Entries past `count` are not read, and a count of 0 becomes the
// empty vector that the tests expect of a key that is not sent.
std::vector<int> bytes(std::uint16_t sc, bool pressed) {
  const hosts::realtime::ScanBytes s = scan_bytes(sc, pressed);
  return std::vector<int>(s.bytes, s.bytes + s.count);
}

// One key and the whole byte sequence expected for its press and for its release, in sending
// order. Two empty vectors mean that the key sends nothing either way.
struct KeyCase {
  const char* name;
  std::uint16_t scancode;
  std::vector<int> make;
  std::vector<int> release;
};

// The break sequence is spelled out in each row rather than computed from the make, so a wrong
// release is caught by itself. The last byte of a break is that of the make with bit 7 set, while
// a 0xE0 prefix stays as it is: Up is E0 48 pressed and E0 C8 released.
TEST(Set1Table, MakeAndBreakBytesOfTheKeysTheProgramsUse) {
  const KeyCase cases[] = {
      {"Esc", hid::key_escape, {0x01}, {0x81}},
      {"Enter", hid::key_return, {0x1C}, {0x9C}},
      {"Backspace", hid::key_backspace, {0x0E}, {0x8E}},
      {"Tab", hid::key_tab, {0x0F}, {0x8F}},
      {"Space", hid::key_space, {0x39}, {0xB9}},
      {"A", hid::key_a, {0x1E}, {0x9E}},
      {"Q", hid::key_q, {0x10}, {0x90}},
      {"Z", hid::key_z, {0x2C}, {0xAC}},
      {"X", hid::key_x, {0x2D}, {0xAD}},
      {"M", hid::key_m, {0x32}, {0xB2}},
      {"1", hid::key_1, {0x02}, {0x82}},
      {"0", hid::key_0, {0x0B}, {0x8B}},
      {"F1", hid::key_f1, {0x3B}, {0xBB}},
      {"F10", hid::key_f10, {0x44}, {0xC4}},
      {"F11", hid::key_f11, {0x57}, {0xD7}},
      {"F12", hid::key_f12, {0x58}, {0xD8}},
      // The grey keys, with 0xE0 in front of make and break.
      {"Up", hid::key_up, {0xE0, 0x48}, {0xE0, 0xC8}},
      {"Down", hid::key_down, {0xE0, 0x50}, {0xE0, 0xD0}},
      {"Left", hid::key_left, {0xE0, 0x4B}, {0xE0, 0xCB}},
      {"Right", hid::key_right, {0xE0, 0x4D}, {0xE0, 0xCD}},
      {"Home", hid::key_home, {0xE0, 0x47}, {0xE0, 0xC7}},
      {"End", hid::key_end, {0xE0, 0x4F}, {0xE0, 0xCF}},
      {"PgUp", hid::key_pageup, {0xE0, 0x49}, {0xE0, 0xC9}},
      {"PgDn", hid::key_pagedown, {0xE0, 0x51}, {0xE0, 0xD1}},
      {"Ins", hid::key_insert, {0xE0, 0x52}, {0xE0, 0xD2}},
      {"Del", hid::key_delete, {0xE0, 0x53}, {0xE0, 0xD3}},
      {"keypad Enter", hid::key_kp_enter, {0xE0, 0x1C}, {0xE0, 0x9C}},
      {"keypad /", hid::key_kp_divide, {0xE0, 0x35}, {0xE0, 0xB5}},
      {"right Ctrl", hid::key_rctrl, {0xE0, 0x1D}, {0xE0, 0x9D}},
      {"right Alt", hid::key_ralt, {0xE0, 0x38}, {0xE0, 0xB8}},
      // Modifiers and locks.
      {"left Ctrl", hid::key_lctrl, {0x1D}, {0x9D}},
      {"left Shift", hid::key_lshift, {0x2A}, {0xAA}},
      {"right Shift", hid::key_rshift, {0x36}, {0xB6}},
      {"left Alt", hid::key_lalt, {0x38}, {0xB8}},
      {"Caps Lock", hid::key_capslock, {0x3A}, {0xBA}},
      {"Num Lock", hid::key_numlock, {0x45}, {0xC5}},
      {"Scroll Lock", hid::key_scrolllock, {0x46}, {0xC6}},
      // The keypad's own keys share codes with the cursor block, without 0xE0.
      {"keypad 8", hid::key_kp_8, {0x48}, {0xC8}},
      {"keypad 0", hid::key_kp_0, {0x52}, {0xD2}},
      {"keypad .", hid::key_kp_period, {0x53}, {0xD3}},
      {"keypad -", hid::key_kp_minus, {0x4A}, {0xCA}},
      {"keypad +", hid::key_kp_plus, {0x4E}, {0xCE}},
      {"keypad *", hid::key_kp_multiply, {0x37}, {0xB7}},
      {"102nd key", hid::key_nonusbackslash, {0x56}, {0xD6}},
      {"backslash", hid::key_backslash, {0x2B}, {0xAB}},
      {"non-US # and \\ (the backslash's place)", hid::key_nonushash, {0x2B}, {0xAB}},
      // Not sent: keys the 101-key keyboard lacks, and the ones the host handles itself.
      {"left Windows", hid::key_lgui, {}, {}},
      {"menu", hid::key_application, {}, {}},
      {"Print Screen", hid::key_printscreen, {}, {}},
      {"Pause", hid::key_pause, {}, {}},
      {"unknown", 0, {}, {}},
  };
  // EXPECT rather than ASSERT lets the loop go on after a mismatch, so one run names each wrong
  // key.
  for (const KeyCase& c : cases) {
    EXPECT_EQ(bytes(c.scancode, true), c.make) << c.name;
    EXPECT_EQ(bytes(c.scancode, false), c.release) << c.name;
  }
}

// `usage_count` is the nearest value that must count as outside, which catches a bounds check that
// is off by one; 0xFFFF is the largest a 16-bit usage can hold.
TEST(Set1Table, UsagesOutsideTheTableAreNotSent) {
  EXPECT_EQ(bytes(hosts::hid::usage_count, true), std::vector<int>{});
  EXPECT_EQ(bytes(0xFFFF, true), std::vector<int>{});
}

// Every typewriter key pressed and released on its own types what the US layout has there.
TEST(Set1Table, TheTypewriterKeysTypeTheirUsLayoutCharacters) {
  // A usage and the character that the machine's keyboard queue must hand out for it with no
  // modifier down.
  struct Typed {
    std::uint16_t scancode;
    char ch;
  };
  std::vector<Typed> keys;
  // HID usages run in alphabetical order, so adding `i` to both sides keeps them paired: i = 16
  // gives Q and 'q'. The set-1 codes have no such order (A is 0x1E, Q is 0x10), which is what
  // makes the lookup worth checking.
  for (int i = 0; i < 26; ++i) keys.push_back({static_cast<std::uint16_t>(hid::key_a + i), static_cast<char>('a' + i)});
  // Stops at 9 because HID places 0 after 9 while ASCII places '0' before '1'; the 0 key is
  // therefore listed with the signs below.
  for (int i = 0; i < 9; ++i) keys.push_back({static_cast<std::uint16_t>(hid::key_1 + i), static_cast<char>('1' + i)});
  const Typed signs[] = {
      {hid::key_0, '0'},           {hid::key_minus, '-'},        {hid::key_equals, '='},
      {hid::key_leftbracket, '['}, {hid::key_rightbracket, ']'}, {hid::key_semicolon, ';'},
      {hid::key_apostrophe, '\''}, {hid::key_grave, '`'},        {hid::key_backslash, '\\'},
      {hid::key_comma, ','},       {hid::key_period, '.'},       {hid::key_slash, '/'},
      {hid::key_space, ' '},       {hid::key_return, '\r'},      {hid::key_tab, '\t'},
      {hid::key_backspace, '\b'},  {hid::key_escape, '\x1b'},    {hid::key_kp_multiply, '*'},
  };
  keys.insert(keys.end(), std::begin(signs), std::end(signs));

  // One session serves the whole list, so keyboard state carries over from key to key. Each key is
  // released and its character popped before the next is pressed.
  test::HeadlessSession s;
  for (const Typed& k : keys) {
    for (bool pressed : {true, false}) {
      // Bytes go to the machine singly and in order, as a keyboard would send them: the A key
      // feeds 0x1E for the press, then 0x9E for the release.
      const hosts::realtime::ScanBytes b = scan_bytes(k.scancode, pressed);
      for (int i = 0; i < b.count; ++i) s.machine.keyboard_scan(b.bytes[i]);
    }
    // Counted after both press and release, so a break code that typed something would show up as
    // a second entry. ASSERT ends the test here, since a missing or extra character would make the
    // pop below, and those of later keys, meaningless.
    ASSERT_EQ(s.machine.keyboard().queued(), 1u) << "usage " << k.scancode;
    EXPECT_EQ(s.machine.keyboard().pop(), static_cast<std::uint8_t>(k.ch)) << "usage " << k.scancode;
  }
}

}  // namespace
