// The console's raw keyboard (KDSKBMODE K_RAW) as the keys a person pressed and released.
//
// In raw mode the console hands over the bytes the keyboard controller gave, in scan code set
// 1: a make code for a press (again for each typematic repeat), make | 0x80 for the release,
// 0xE0 in front of the grey keys', and E1 1D 45 E1 9D C5 for Pause (which has no release of its
// own). They are read back to places (HID usages, the inverse of set1_keys.h), so that they go
// into the machine as the window's keys do (key_input.h, with its lock-state and Ctrl+Break
// rules), as the same bytes. The keyboard's own extra shift codes round the grey keys (E0 2A,
// E0 AA, E0 36, E0 B6, sent with Num Lock on or a Shift held) are no key and are dropped;
// Ctrl+Pause arrives as E0 46 E0 C6 and is Pause with Ctrl held, for KeyInput to make a break of.
//
// The decoder keeps which keys are held and the lock states (the console's LEDs no longer follow
// them in raw mode), so that each event carries the modifiers of its moment, a press of a held
// key is a repeat, and everything held can be let go when the console is switched away.
//
// Console switching. In raw mode the console no longer switches on Alt+F1 ... Alt+F12 (nor
// Ctrl+Alt+Fn): the decoder sees those presses, with either Alt held, as a wish to switch to
// console 1 ... 12, and keeps both the press and the release of the function key from the
// machine.
#pragma once

#include <bitset>
#include <cstdint>
#include <vector>

#include "hosts/realtime/hid_usage.h"
#include "hosts/realtime/key_event.h"

namespace hosts::vt {

struct RawKeysResult {
  std::vector<realtime::KeyEvent> events;
  int switch_to = 0;  // the console (1-12) a switch key asked for; 0 for none
};

class RawKeys {
 public:
  // Lock states to start from (the console's, as KDGKBLED told them): mod_num_lock, mod_caps_lock.
  explicit RawKeys(std::uint8_t locks = realtime::mod_none) : locks_(locks) {}

  // Bytes as the console delivered them; a sequence cut between two calls is finished by the next.
  RawKeysResult feed(const std::uint8_t* bytes, std::size_t count);
  // Releases of every key held, for a switch away (the releases reach the other console).
  std::vector<realtime::KeyEvent> release_all();

  std::uint8_t mods() const;

 private:
  void key(std::uint16_t usage, bool pressed, RawKeysResult& out);

  int prefix_ = 0;       // 0, 0xE0, or 0xE1 ...
  int pause_bytes_ = 0;  // bytes of E1 1D 45 E1 9D C5 taken so far
  std::uint8_t locks_;
  std::bitset<hid::usage_count> held_;
  std::bitset<hid::usage_count> kept_;  // switch keys held: their release is not the machine's
};

// The place of a set-1 make code (0xE0-prefixed when `grey`); 0 for none.
std::uint16_t usage_of_scan(std::uint8_t code, bool grey);

}  // namespace hosts::vt
