/*
 * Turns a key and one modifier into the bytes a DOS read returns. Named keys come straight from a
 * table with a column for each modifier, while character keys are computed from the character and
 * two small scan code tables. Both ways answer with a DosKey, whose count tells a plain character
 * from an extended key or from nothing at all.
 */
#include "machine/dos_keys.h"

#include <array>
#include <cctype>

namespace machine {

namespace {

constexpr DosKey chr(std::uint8_t c) { return DosKey{1, {c, 0}}; }
constexpr DosKey ext(std::uint8_t s) { return DosKey{2, {0, s}}; }
constexpr DosKey none() { return DosKey{}; }

struct KeyRow {
  std::string_view name;
  DosKey plain, shift, ctrl, alt;
};

// Rows must stand in the order of the Key enumerators: dos_key indexes with the enumerator's value
// and key_from_name casts a row number back to a Key.
constexpr std::array<KeyRow, 27> key_rows = {{
    {"Enter", chr(13), chr(13), chr(10), ext(0x1C)},       {"Esc", chr(27), chr(27), chr(27), ext(0x01)},
    {"Tab", chr(9), ext(0x0F), ext(0x94), ext(0xA5)},      {"Space", chr(32), chr(32), chr(32), chr(32)},
    {"Backspace", chr(8), chr(8), chr(127), ext(0x0E)},    {"Up", ext(0x48), ext(0x48), ext(0x8D), ext(0x98)},
    {"Down", ext(0x50), ext(0x50), ext(0x91), ext(0xA0)},  {"Left", ext(0x4B), ext(0x4B), ext(0x73), ext(0x9B)},
    {"Right", ext(0x4D), ext(0x4D), ext(0x74), ext(0x9D)}, {"Home", ext(0x47), ext(0x47), ext(0x77), ext(0x97)},
    {"End", ext(0x4F), ext(0x4F), ext(0x75), ext(0x9F)},   {"PgUp", ext(0x49), ext(0x49), ext(0x84), ext(0x99)},
    {"PgDn", ext(0x51), ext(0x51), ext(0x76), ext(0xA1)},  {"Ins", ext(0x52), ext(0x52), ext(0x92), ext(0xA2)},
    {"Del", ext(0x53), ext(0x53), ext(0x93), ext(0xA3)},   {"F1", ext(0x3B), ext(0x54), ext(0x5E), ext(0x68)},
    {"F2", ext(0x3C), ext(0x55), ext(0x5F), ext(0x69)},    {"F3", ext(0x3D), ext(0x56), ext(0x60), ext(0x6A)},
    {"F4", ext(0x3E), ext(0x57), ext(0x61), ext(0x6B)},    {"F5", ext(0x3F), ext(0x58), ext(0x62), ext(0x6C)},
    {"F6", ext(0x40), ext(0x59), ext(0x63), ext(0x6D)},    {"F7", ext(0x41), ext(0x5A), ext(0x64), ext(0x6E)},
    {"F8", ext(0x42), ext(0x5B), ext(0x65), ext(0x6F)},    {"F9", ext(0x43), ext(0x5C), ext(0x66), ext(0x70)},
    {"F10", ext(0x44), ext(0x5D), ext(0x67), ext(0x71)},   {"F11", ext(0x85), ext(0x87), ext(0x89), ext(0x8B)},
    {"F12", ext(0x86), ext(0x88), ext(0x8A), ext(0x8C)},
}};

// Scan codes of the letter keys a-z, and of the top row 1 2 ... 0 - =.
constexpr std::uint8_t letter_scans[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                           0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                           0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
// The position in this string is added to 0x78 for the Alt code, so the order matters.
constexpr std::string_view top_row = "1234567890-=";

}  // namespace

DosKey dos_key(Key key, Mod mod) {
  const KeyRow& row = key_rows[static_cast<std::size_t>(key)];
  switch (mod) {
    case Mod::Shift: return row.shift;
    case Mod::Ctrl: return row.ctrl;
    case Mod::Alt: return row.alt;
    case Mod::None: break;
  }
  return row.plain;
}

DosKey dos_char_key(char c, Mod mod) {
  // The character functions need a value in unsigned char's range; a negative char would be
  // undefined behaviour.
  unsigned char u = static_cast<unsigned char>(c);
  bool letter = std::isalpha(u) != 0;
  char lower = static_cast<char>(std::tolower(u));
  switch (mod) {
    case Mod::None: return chr(u);
    // Only letters change here: '1' with Shift stays '1', so the caller passes the sign already
    // shifted.
    case Mod::Shift: return letter ? chr(static_cast<std::uint8_t>(std::toupper(u))) : chr(u);
    // Either case gives the same control code: 'c' and 'C' both become 3. Digits and signs give
    // nothing.
    case Mod::Ctrl: return letter ? chr(static_cast<std::uint8_t>(lower - 'a' + 1)) : none();
    case Mod::Alt:
      // 'q' is entry 16, scan code 0x10.
      if (letter) return ext(letter_scans[lower - 'a']);
      // '1' at position 0 gives 0x78, '0' at position 9 gives 0x81.
      if (auto at = top_row.find(c); at != std::string_view::npos) return ext(static_cast<std::uint8_t>(0x78 + at));
      return none();
  }
  return none();
}

std::optional<Key> key_from_name(std::string_view name) {
  // The match is exact and case-sensitive; an unknown name gives no key.
  for (std::size_t i = 0; i < key_rows.size(); ++i)
    if (key_rows[i].name == name) return static_cast<Key>(i);
  return std::nullopt;
}

}  // namespace machine
