/*
 * Translates a key's HID usage into the bytes a set-1 keyboard sends when it is pressed or
 * released. A readable list of entries is spread at compile time into an array indexed by usage,
 * so a lookup at run time is one bounds check and one read. scan_bytes builds on set1_key and adds
 * the prefix and the release bit. A usage without an entry yields code 0, which stands for no key
 * and gives no bytes.
 */
#include "hosts/realtime/set1_keys.h"

#include <array>
#include <utility>

namespace hosts::realtime {

namespace {

// One line of the list: a usage, its set-1 make code, and whether the code is sent with E0 in
// front. The code stays below 0x80, because the top bit marks a release.
struct Entry {
  std::uint16_t usage;
  std::uint8_t code;
  bool grey;
};

// The order of the entries does not matter, since each is stored by its usage. Two usages may
// share a code, but a usage listed twice would keep only its last entry. Where two keys share a
// code and must stay distinct, the grey flag separates them: Enter is 1C and the keypad's Enter E0
// 1C.
constexpr Entry entries[] = {
    // Letters, in alphabetical order (HID numbers them so), at their set-1 places.
    {hid::key_a, 0x1E, false},
    {hid::key_b, 0x30, false},
    {hid::key_c, 0x2E, false},
    {hid::key_d, 0x20, false},
    {hid::key_e, 0x12, false},
    {hid::key_f, 0x21, false},
    {hid::key_g, 0x22, false},
    {hid::key_h, 0x23, false},
    {hid::key_i, 0x17, false},
    {hid::key_j, 0x24, false},
    {hid::key_k, 0x25, false},
    {hid::key_l, 0x26, false},
    {hid::key_m, 0x32, false},
    {hid::key_n, 0x31, false},
    {hid::key_o, 0x18, false},
    {hid::key_p, 0x19, false},
    {hid::key_q, 0x10, false},
    {hid::key_r, 0x13, false},
    {hid::key_s, 0x1F, false},
    {hid::key_t, 0x14, false},
    {hid::key_u, 0x16, false},
    {hid::key_v, 0x2F, false},
    {hid::key_w, 0x11, false},
    {hid::key_x, 0x2D, false},
    {hid::key_y, 0x15, false},
    {hid::key_z, 0x2C, false},
    // The digit row.
    {hid::key_1, 0x02, false},
    {hid::key_2, 0x03, false},
    {hid::key_3, 0x04, false},
    {hid::key_4, 0x05, false},
    {hid::key_5, 0x06, false},
    {hid::key_6, 0x07, false},
    {hid::key_7, 0x08, false},
    {hid::key_8, 0x09, false},
    {hid::key_9, 0x0A, false},
    {hid::key_0, 0x0B, false},
    {hid::key_minus, 0x0C, false},
    {hid::key_equals, 0x0D, false},
    {hid::key_backspace, 0x0E, false},
    // The rest of the typewriter block.
    {hid::key_escape, 0x01, false},
    {hid::key_tab, 0x0F, false},
    {hid::key_leftbracket, 0x1A, false},
    {hid::key_rightbracket, 0x1B, false},
    {hid::key_return, 0x1C, false},
    {hid::key_semicolon, 0x27, false},
    {hid::key_apostrophe, 0x28, false},
    {hid::key_grave, 0x29, false},
    {hid::key_backslash, 0x2B, false},
    {hid::key_nonushash, 0x2B, false},  // the same place on a 102-key keyboard
    {hid::key_comma, 0x33, false},
    {hid::key_period, 0x34, false},
    {hid::key_slash, 0x35, false},
    {hid::key_space, 0x39, false},
    {hid::key_nonusbackslash, 0x56, false},  // the 102nd key, beside left Shift
    // Modifiers and locks.
    {hid::key_lctrl, 0x1D, false},
    {hid::key_rctrl, 0x1D, true},
    {hid::key_lshift, 0x2A, false},
    {hid::key_rshift, 0x36, false},
    {hid::key_lalt, 0x38, false},
    {hid::key_ralt, 0x38, true},
    {hid::key_capslock, 0x3A, false},
    {hid::key_numlock, 0x45, false},
    {hid::key_scrolllock, 0x46, false},
    // Function keys.
    {hid::key_f1, 0x3B, false},
    {hid::key_f2, 0x3C, false},
    {hid::key_f3, 0x3D, false},
    {hid::key_f4, 0x3E, false},
    {hid::key_f5, 0x3F, false},
    {hid::key_f6, 0x40, false},
    {hid::key_f7, 0x41, false},
    {hid::key_f8, 0x42, false},
    {hid::key_f9, 0x43, false},
    {hid::key_f10, 0x44, false},
    {hid::key_f11, 0x57, false},
    {hid::key_f12, 0x58, false},
    // The grey cursor block.
    {hid::key_insert, 0x52, true},
    {hid::key_delete, 0x53, true},
    {hid::key_home, 0x47, true},
    {hid::key_end, 0x4F, true},
    {hid::key_pageup, 0x49, true},
    {hid::key_pagedown, 0x51, true},
    {hid::key_up, 0x48, true},
    {hid::key_down, 0x50, true},
    {hid::key_left, 0x4B, true},
    {hid::key_right, 0x4D, true},
    // The keypad: the digits share their codes with the cursor functions (Num Lock decides).
    {hid::key_kp_7, 0x47, false},
    {hid::key_kp_8, 0x48, false},
    {hid::key_kp_9, 0x49, false},
    {hid::key_kp_minus, 0x4A, false},
    {hid::key_kp_4, 0x4B, false},
    {hid::key_kp_5, 0x4C, false},
    {hid::key_kp_6, 0x4D, false},
    {hid::key_kp_plus, 0x4E, false},
    {hid::key_kp_1, 0x4F, false},
    {hid::key_kp_2, 0x50, false},
    {hid::key_kp_3, 0x51, false},
    {hid::key_kp_0, 0x52, false},
    {hid::key_kp_period, 0x53, false},
    {hid::key_kp_multiply, 0x37, false},
    {hid::key_kp_divide, 0x35, true},
    {hid::key_kp_enter, 0x1C, true},
};

// Being constexpr, the table is built by the compiler, and an entry whose usage lay outside the
// array would stop the build. Slots that no entry fills keep the code 0 from the empty
// initializer.
constexpr std::array<Set1Key, hid::usage_count> table = [] {
  std::array<Set1Key, hid::usage_count> t{};
  for (const Entry& e : entries) t[e.usage] = Set1Key{e.code, e.grey};
  return t;
}();

}  // namespace

// Accepts any 16-bit usage: one past the table gets the same empty key as a slot without an entry.
Set1Key set1_key(std::uint16_t usage) {
  if (usage >= hid::usage_count) return {};
  return table[usage];
}

// Gives one byte for a plain key and two for a grey one. A pressed is 1E and released 9E; the Up
// arrow is E0 48 and then E0 C8.
ScanBytes scan_bytes(std::uint16_t usage, bool pressed) {
  const Set1Key key = set1_key(usage);
  ScanBytes out;
  // The count is still 0 here, so a caller looping over the bytes sends nothing.
  if (key.code == 0) return out;
  // The prefix goes before the code on release as well as on press; without it the machine would
  // take the key for its keypad or left-hand twin.
  if (key.grey) out.bytes[out.count++] = 0xE0;
  // A release is the make code with bit 7 set, so right Ctrl, 1D, ends as E0 9D.
  out.bytes[out.count++] = pressed ? key.code : static_cast<std::uint8_t>(key.code | 0x80);
  return out;
}

}  // namespace hosts::realtime
