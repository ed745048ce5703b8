/*
 * Checks which bytes a DOS program receives for a key and modifier, from two sides. Fixed tables
 * first pin the bytes for named keys and for character keys. The last test then sends raw scan
 * codes through a headless machine's keyboard and requires the same bytes from the direct
 * conversion. Both sides are turned into byte vectors, so a key that gives nothing compares as an
 * empty one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/dos_keys.h"
#include "tests/support/headless_session.h"

namespace {

using machine::Key;
using machine::Mod;

std::vector<std::uint8_t> bytes_of(machine::DosKey k) { return {k.bytes, k.bytes + k.count}; }

// Keys without a character arrive as two bytes, a zero and then a code; the zero tells the program
// that a second byte follows.
std::vector<std::uint8_t> ext(std::uint8_t scan) { return {0, scan}; }

TEST(DosKeys, NamedKeysGiveThePcBiosBytes) {
  struct Case {
    const char* name;
    Mod mod;
    // The second byte of an extended key depends on the modifier and need not be the scan code: F1
    // gives 0x3B alone, 0x54 with Shift, 0x5E with Ctrl and 0x68 with Alt. F1 to F10 form a run of
    // ten codes, so its two ends are tested (0x3B + 9 = 0x44); F11 and F12 have codes outside
    // those runs.
    std::vector<std::uint8_t> bytes;
  };
  const Case cases[] = {
      {"Enter", Mod::None, {13}},      {"Enter", Mod::Ctrl, {10}},     {"Esc", Mod::None, {27}},
      {"Tab", Mod::None, {9}},         {"Tab", Mod::Shift, ext(0x0F)}, {"Tab", Mod::Ctrl, ext(0x94)},
      {"Tab", Mod::Alt, ext(0xA5)},    {"Backspace", Mod::None, {8}},  {"Space", Mod::None, {32}},
      {"F1", Mod::None, ext(0x3B)},    {"F10", Mod::None, ext(0x44)},  {"F1", Mod::Shift, ext(0x54)},
      {"F10", Mod::Shift, ext(0x5D)},  {"F1", Mod::Ctrl, ext(0x5E)},   {"F10", Mod::Ctrl, ext(0x67)},
      {"F1", Mod::Alt, ext(0x68)},     {"F10", Mod::Alt, ext(0x71)},   {"F11", Mod::None, ext(0x85)},
      {"F12", Mod::None, ext(0x86)},   {"F11", Mod::Shift, ext(0x87)}, {"F12", Mod::Shift, ext(0x88)},
      {"F11", Mod::Ctrl, ext(0x89)},   {"F12", Mod::Ctrl, ext(0x8A)},  {"F11", Mod::Alt, ext(0x8B)},
      {"F12", Mod::Alt, ext(0x8C)},    {"Home", Mod::None, ext(0x47)}, {"Up", Mod::None, ext(0x48)},
      {"PgUp", Mod::None, ext(0x49)},  {"Left", Mod::None, ext(0x4B)}, {"Right", Mod::None, ext(0x4D)},
      {"End", Mod::None, ext(0x4F)},   {"Down", Mod::None, ext(0x50)}, {"PgDn", Mod::None, ext(0x51)},
      {"Ins", Mod::None, ext(0x52)},   {"Del", Mod::None, ext(0x53)},  {"Left", Mod::Ctrl, ext(0x73)},
      {"Right", Mod::Ctrl, ext(0x74)}, {"End", Mod::Ctrl, ext(0x75)},  {"PgDn", Mod::Ctrl, ext(0x76)},
      {"Home", Mod::Ctrl, ext(0x77)},  {"PgUp", Mod::Ctrl, ext(0x84)}, {"Up", Mod::Ctrl, ext(0x8D)},
      {"Down", Mod::Ctrl, ext(0x91)},  {"Ins", Mod::Ctrl, ext(0x92)},  {"Del", Mod::Ctrl, ext(0x93)},
      {"Home", Mod::Alt, ext(0x97)},   {"Up", Mod::Alt, ext(0x98)},    {"PgUp", Mod::Alt, ext(0x99)},
      {"Left", Mod::Alt, ext(0x9B)},   {"Right", Mod::Alt, ext(0x9D)}, {"End", Mod::Alt, ext(0x9F)},
      {"Down", Mod::Alt, ext(0xA0)},   {"PgDn", Mod::Alt, ext(0xA1)},  {"Ins", Mod::Alt, ext(0xA2)},
      {"Del", Mod::Alt, ext(0xA3)},
  };
  for (const Case& c : cases) {
    std::optional<Key> key = machine::key_from_name(c.name);
    // Fatal, because the next line dereferences the optional.
    ASSERT_TRUE(key) << c.name;
    EXPECT_EQ(bytes_of(machine::dos_key(*key, c.mod)), c.bytes) << c.name << " mod " << int(c.mod);
  }
  // A name without a key gives an empty optional, not some default key.
  EXPECT_FALSE(machine::key_from_name("Pause"));
}

TEST(DosKeys, CharacterKeysGiveThePcBiosBytes) {
  struct Case {
    char c;
    Mod mod;
    std::vector<std::uint8_t> bytes;
  };
  // Ctrl turns a letter of either case into its place in the alphabet, 'a' into 1 and 'Z' into 26.
  // Alt gives a letter's scan code, but on the top row the scan code plus 0x76: '1' is 0x02 + 0x76
  // = 0x78 and '=' is 0x0D + 0x76 = 0x83. Ctrl with '1' gives no bytes at all.
  const Case cases[] = {
      {'a', Mod::None, {'a'}},    {'a', Mod::Shift, {'A'}},   {'a', Mod::Ctrl, {1}},      {'Z', Mod::Ctrl, {26}},
      {'q', Mod::Alt, ext(0x10)}, {'p', Mod::Alt, ext(0x19)}, {'a', Mod::Alt, ext(0x1E)}, {'L', Mod::Alt, ext(0x26)},
      {'z', Mod::Alt, ext(0x2C)}, {'m', Mod::Alt, ext(0x32)}, {'1', Mod::Alt, ext(0x78)}, {'0', Mod::Alt, ext(0x81)},
      {'-', Mod::Alt, ext(0x82)}, {'=', Mod::Alt, ext(0x83)}, {'1', Mod::Ctrl, {}},       {'7', Mod::None, {'7'}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(bytes_of(machine::dos_char_key(c.c, c.mod)), c.bytes) << c.c << " mod " << int(c.mod);
}

// What the BIOS's keyboard interrupt makes of a key pressed and released with a modifier held:
// the same bytes a host hands in through dos_key, so both roads into the DOS queue agree.
std::vector<std::uint8_t> through_the_bios(std::uint8_t scan, bool grey, Mod mod) {
  // A new machine for each call, so no held modifier or unread byte carries over into the next
  // combination.
  test::HeadlessSession s;
  // Mod::None also ends up with 0x38 here, but the checks below keep it from being sent.
  const std::uint8_t mod_scan = mod == Mod::Shift ? 0x2A : mod == Mod::Ctrl ? 0x1D : 0x38;
  if (mod != Mod::None) s.machine.keyboard_scan(mod_scan);
  // Grey keys carry the 0xE0 prefix on both press and release, so Up is sent as E0 48 E0 C8.
  if (grey) s.machine.keyboard_scan(0xE0);
  s.machine.keyboard_scan(scan);
  if (grey) s.machine.keyboard_scan(0xE0);
  // A release is the press code with its high bit set. The modifier goes up only after the key, so
  // it is held for the whole stroke.
  s.machine.keyboard_scan(static_cast<std::uint8_t>(scan | 0x80));
  if (mod != Mod::None) s.machine.keyboard_scan(static_cast<std::uint8_t>(mod_scan | 0x80));
  // The queue is read after all the releases, so a stray byte produced by one of them would show
  // up as a difference.
  std::vector<std::uint8_t> out;
  while (s.machine.keyboard().has_byte()) out.push_back(s.machine.keyboard().pop());
  return out;
}

TEST(DosKeys, AgreeWithTheBiosKeyboardInterrupt) {
  struct Scan {
    const char* name;
    std::uint8_t scan;
    bool grey;
  };
  // No bytes are listed here: the two roads are compared with each other, and the tables in the
  // tests above fix the actual values.
  const Scan keys[] = {
      {"Enter", 0x1C, false},     {"Esc", 0x01, false}, {"Tab", 0x0F, false}, {"Space", 0x39, false},
      {"Backspace", 0x0E, false}, {"Up", 0x48, true},   {"Down", 0x50, true}, {"Left", 0x4B, true},
      {"Right", 0x4D, true},      {"Home", 0x47, true}, {"End", 0x4F, true},  {"PgUp", 0x49, true},
      {"PgDn", 0x51, true},       {"Ins", 0x52, true},  {"Del", 0x53, true},  {"F1", 0x3B, false},
      {"F2", 0x3C, false},        {"F5", 0x3F, false},  {"F9", 0x43, false},  {"F10", 0x44, false},
      {"F11", 0x57, false},       {"F12", 0x58, false},
  };
  for (const Scan& k : keys)
    for (Mod mod : {Mod::None, Mod::Shift, Mod::Ctrl, Mod::Alt}) {
      std::optional<Key> key = machine::key_from_name(k.name);
      ASSERT_TRUE(key) << k.name;
      EXPECT_EQ(through_the_bios(k.scan, k.grey, mod), bytes_of(machine::dos_key(*key, mod)))
          << k.name << " mod " << int(mod);
    }
  // Runs parallel to letter_scans, one code per letter in keyboard order, so the two must be
  // edited together. The codes jump between rows, from 0x19 for 'p' to 0x1E for 'a' and from 0x26
  // for 'l' to 0x2C for 'z'.
  const std::string letters = "qwertyuiopasdfghjklzxcvbnm";
  const std::uint8_t letter_scans[] = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1E, 0x1F, 0x20,
                                       0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x2C, 0x2D, 0x2E, 0x2F, 0x30, 0x31, 0x32};
  for (std::size_t i = 0; i < letters.size(); ++i)
    for (Mod mod : {Mod::None, Mod::Shift, Mod::Ctrl, Mod::Alt})
      EXPECT_EQ(through_the_bios(letter_scans[i], false, mod), bytes_of(machine::dos_char_key(letters[i], mod)))
          << letters[i] << " mod " << int(mod);
  // These keys have consecutive scan codes from 0x02, so the index is enough: '0' at index 9 is
  // 0x0B. The order of the string matters for that reason.
  const std::string top_row = "1234567890-=";
  for (std::size_t i = 0; i < top_row.size(); ++i)
    EXPECT_EQ(through_the_bios(static_cast<std::uint8_t>(0x02 + i), false, Mod::Alt),
              bytes_of(machine::dos_char_key(top_row[i], Mod::Alt)))
        << top_row[i];
}

}  // namespace
