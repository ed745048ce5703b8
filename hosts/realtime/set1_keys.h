// Keys by their place (HID usages, hid_usage.h) to the scan codes of set 1 that a PC keyboard
// with 101/102 keys sends for the same place.
//
// A key sends its make code when pressed (again at each typematic repeat) and make | 0x80 when
// released. The grey keys (the cursor block, Ins, Del, Home, End, PgUp, PgDn, keypad Enter and /,
// right Ctrl, right Alt) send 0xE0 in front of both.
//
// Not sent: keys the 101-key keyboard lacks (the Windows and menu keys, media keys), Print Screen
// (its E0 2A E0 37 sequence would reach a BIOS that does not model it as a shift press), and
// Pause, which the host handles itself (Ctrl+Pause is Ctrl+Break; Pause alone, whose E1 1D 45
// sequence the BIOS does not model either, does nothing).
#pragma once

#include <cstdint>

#include "hosts/realtime/hid_usage.h"

namespace hosts::realtime {

struct Set1Key {
  std::uint8_t code = 0;  // the make code; 0 for a key that is not sent
  bool grey = false;      // sent with 0xE0 in front
  friend bool operator==(const Set1Key&, const Set1Key&) = default;
};

Set1Key set1_key(std::uint16_t usage);

// The bytes one press or release sends, in order: none, one, or 0xE0 and the code.
struct ScanBytes {
  std::uint8_t count = 0;
  std::uint8_t bytes[2] = {0, 0};
};

ScanBytes scan_bytes(std::uint16_t usage, bool pressed);

}  // namespace hosts::realtime
