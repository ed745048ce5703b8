// The browser's KeyboardEvent.code names as HID usages, and through the set-1 table to the scan
// codes a PC keyboard sends for the same place.
#include "hosts/realtime/dom_codes.h"

#include <gtest/gtest.h>

#include <vector>

#include "hosts/realtime/hid_usage.h"
#include "hosts/realtime/set1_keys.h"

namespace {

namespace hid = hosts::hid;
using hosts::realtime::hid_usage_of_code;

// Keys that share a legend have usages of their own: Enter and NumpadEnter, Backslash and
// IntlBackslash, Digit7 and Numpad7. Names beginning with Meta and with OS both lead to the gui
// keys.
TEST(DomCodes, NamesOfKeysByTheirPlace) {
  struct Case {
    const char* code;
    std::uint16_t usage;
  };
  const Case cases[] = {
      {"KeyA", hid::key_a},
      {"KeyZ", hid::key_z},
      {"Digit1", hid::key_1},
      {"Digit0", hid::key_0},
      {"Escape", hid::key_escape},
      {"Enter", hid::key_return},
      {"Backspace", hid::key_backspace},
      {"Tab", hid::key_tab},
      {"Space", hid::key_space},
      {"Minus", hid::key_minus},
      {"Equal", hid::key_equals},
      {"BracketLeft", hid::key_leftbracket},
      {"Backslash", hid::key_backslash},
      {"IntlBackslash", hid::key_nonusbackslash},
      {"Semicolon", hid::key_semicolon},
      {"Quote", hid::key_apostrophe},
      {"Backquote", hid::key_grave},
      {"Slash", hid::key_slash},
      {"F1", hid::key_f1},
      {"F10", hid::key_f10},
      {"F12", hid::key_f12},
      {"ArrowLeft", hid::key_left},
      {"ArrowUp", hid::key_up},
      {"PageDown", hid::key_pagedown},
      {"Insert", hid::key_insert},
      {"Delete", hid::key_delete},
      {"NumpadEnter", hid::key_kp_enter},
      {"Numpad7", hid::key_kp_7},
      {"NumpadDecimal", hid::key_kp_period},
      {"NumpadDivide", hid::key_kp_divide},
      {"NumLock", hid::key_numlock},
      {"CapsLock", hid::key_capslock},
      {"ShiftLeft", hid::key_lshift},
      {"ControlRight", hid::key_rctrl},
      {"AltRight", hid::key_ralt},
      {"MetaLeft", hid::key_lgui},
      {"OSRight", hid::key_rgui},
      {"Pause", hid::key_pause},
  };
  for (const Case& c : cases) EXPECT_EQ(hid_usage_of_code(c.code), c.usage) << c.code;
}

// The match is exact: a small first letter or a trailing space is enough to miss. Zero is the
// answer for no key, so a caller can test for it.
TEST(DomCodes, UnknownNamesAreNoKey) {
  for (const char* code : {"", "Unidentified", "keya", "KeyA ", "F13", "MediaPlayPause"})
    EXPECT_EQ(hid_usage_of_code(code), 0) << '"' << code << '"';
}

// NumpadEnter is Enter's 1C with E0 in front, and Numpad8 is a bare 48, the code that ArrowUp
// sends after E0. Losing the prefix would turn one key into the other.
TEST(DomCodes, ThePlacesTheProgramsUseSendTheirScanCodes) {
  struct Case {
    const char* code;
    // The bytes sent on a press: one, or two when E0 comes first.
    std::vector<int> make;
  };
  const Case cases[] = {
      {"Escape", {0x01}},  {"Enter", {0x1C}},           {"KeyQ", {0x10}},
      {"F1", {0x3B}},      {"ArrowDown", {0xE0, 0x50}}, {"NumpadEnter", {0xE0, 0x1C}},
      {"Numpad8", {0x48}},
  };
  for (const Case& c : cases) {
    const hosts::realtime::ScanBytes b = hosts::realtime::scan_bytes(hid_usage_of_code(c.code), true);
    // Only the first b.count bytes belong to the key, so the comparison stops there.
    EXPECT_EQ(std::vector<int>(b.bytes, b.bytes + b.count), c.make) << c.code;
  }
}

}  // namespace
