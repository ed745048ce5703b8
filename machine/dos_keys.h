// The bytes a DOS key read hands a program for a key: its character, or 0 and then its scan code
// for an extended key, with the Shift, Ctrl and Alt forms of the PC BIOS. Shared by every
// host that turns host keys into DOS input.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace machine {

enum class Key : std::uint8_t {
  Enter,
  Esc,
  Tab,
  Space,
  Backspace,
  Up,
  Down,
  Left,
  Right,
  Home,
  End,
  PgUp,
  PgDn,
  Ins,
  Del,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
};

enum class Mod : std::uint8_t { None, Shift, Ctrl, Alt };

struct DosKey {
  std::uint8_t count = 0;  // 0: the BIOS gives nothing for this combination
  std::uint8_t bytes[2] = {0, 0};
};

DosKey dos_key(Key key, Mod mod);
// A character key (ASCII letter, digit or sign) with a modifier: Ctrl+A is 1, Alt+A is 0 0x1E.
DosKey dos_char_key(char c, Mod mod);
// "Enter", "PgDn", "F5" ... as named in scripts.
std::optional<Key> key_from_name(std::string_view name);

}  // namespace machine
