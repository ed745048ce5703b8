// The SDL scancode to set-1 table: make and break bytes of every key the programs use, and the
// typewriter keys checked against what the BIOS's US layout makes of their codes.
#include "machine/frontends/sdl/keymap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/machine.h"
#include "tests/support/headless_session.h"

namespace {

using machine::sdl::scan_bytes;

// Copies just the count bytes in use into a vector that compares and prints easily in a failed
// check. A key that is not sent has a count of 0 and gives an empty vector, which is what the {}
// entries in the table below expect.
std::vector<int> bytes(SDL_Scancode sc, bool pressed) {
  const machine::sdl::ScanBytes s = scan_bytes(sc, pressed);
  return std::vector<int>(s.bytes, s.bytes + s.count);
}

// One row of the table: the bytes for the key going down and for it coming up, in the order they
// are sent.
struct KeyCase {
  const char* name;
  SDL_Scancode scancode;
  std::vector<int> make;
  std::vector<int> release;
};

// Release bytes are written out rather than computed, so the rule is checked and not assumed: the
// last byte gains 0x80 and a 0xE0 prefix stays as it is. Up goes from 0xE0 0x48 to 0xE0 0xC8, and
// A from 0x1E to 0x9E.
TEST(Set1Table, MakeAndBreakBytesOfTheKeysTheProgramsUse) {
  const KeyCase cases[] = {
      {"Esc", SDL_SCANCODE_ESCAPE, {0x01}, {0x81}},
      {"Enter", SDL_SCANCODE_RETURN, {0x1C}, {0x9C}},
      {"Backspace", SDL_SCANCODE_BACKSPACE, {0x0E}, {0x8E}},
      {"Tab", SDL_SCANCODE_TAB, {0x0F}, {0x8F}},
      {"Space", SDL_SCANCODE_SPACE, {0x39}, {0xB9}},
      {"A", SDL_SCANCODE_A, {0x1E}, {0x9E}},
      {"Q", SDL_SCANCODE_Q, {0x10}, {0x90}},
      {"Z", SDL_SCANCODE_Z, {0x2C}, {0xAC}},
      {"X", SDL_SCANCODE_X, {0x2D}, {0xAD}},
      {"M", SDL_SCANCODE_M, {0x32}, {0xB2}},
      {"1", SDL_SCANCODE_1, {0x02}, {0x82}},
      {"0", SDL_SCANCODE_0, {0x0B}, {0x8B}},
      {"F1", SDL_SCANCODE_F1, {0x3B}, {0xBB}},
      {"F10", SDL_SCANCODE_F10, {0x44}, {0xC4}},
      {"F11", SDL_SCANCODE_F11, {0x57}, {0xD7}},
      {"F12", SDL_SCANCODE_F12, {0x58}, {0xD8}},
      // The grey keys, with 0xE0 in front of make and break.
      {"Up", SDL_SCANCODE_UP, {0xE0, 0x48}, {0xE0, 0xC8}},
      {"Down", SDL_SCANCODE_DOWN, {0xE0, 0x50}, {0xE0, 0xD0}},
      {"Left", SDL_SCANCODE_LEFT, {0xE0, 0x4B}, {0xE0, 0xCB}},
      {"Right", SDL_SCANCODE_RIGHT, {0xE0, 0x4D}, {0xE0, 0xCD}},
      {"Home", SDL_SCANCODE_HOME, {0xE0, 0x47}, {0xE0, 0xC7}},
      {"End", SDL_SCANCODE_END, {0xE0, 0x4F}, {0xE0, 0xCF}},
      {"PgUp", SDL_SCANCODE_PAGEUP, {0xE0, 0x49}, {0xE0, 0xC9}},
      {"PgDn", SDL_SCANCODE_PAGEDOWN, {0xE0, 0x51}, {0xE0, 0xD1}},
      {"Ins", SDL_SCANCODE_INSERT, {0xE0, 0x52}, {0xE0, 0xD2}},
      {"Del", SDL_SCANCODE_DELETE, {0xE0, 0x53}, {0xE0, 0xD3}},
      {"keypad Enter", SDL_SCANCODE_KP_ENTER, {0xE0, 0x1C}, {0xE0, 0x9C}},
      {"keypad /", SDL_SCANCODE_KP_DIVIDE, {0xE0, 0x35}, {0xE0, 0xB5}},
      {"right Ctrl", SDL_SCANCODE_RCTRL, {0xE0, 0x1D}, {0xE0, 0x9D}},
      {"right Alt", SDL_SCANCODE_RALT, {0xE0, 0x38}, {0xE0, 0xB8}},
      // Modifiers and locks.
      {"left Ctrl", SDL_SCANCODE_LCTRL, {0x1D}, {0x9D}},
      {"left Shift", SDL_SCANCODE_LSHIFT, {0x2A}, {0xAA}},
      {"right Shift", SDL_SCANCODE_RSHIFT, {0x36}, {0xB6}},
      {"left Alt", SDL_SCANCODE_LALT, {0x38}, {0xB8}},
      {"Caps Lock", SDL_SCANCODE_CAPSLOCK, {0x3A}, {0xBA}},
      {"Num Lock", SDL_SCANCODE_NUMLOCKCLEAR, {0x45}, {0xC5}},
      {"Scroll Lock", SDL_SCANCODE_SCROLLLOCK, {0x46}, {0xC6}},
      // The keypad's own keys share codes with the cursor block, without 0xE0.
      {"keypad 8", SDL_SCANCODE_KP_8, {0x48}, {0xC8}},
      {"keypad 0", SDL_SCANCODE_KP_0, {0x52}, {0xD2}},
      {"keypad .", SDL_SCANCODE_KP_PERIOD, {0x53}, {0xD3}},
      {"keypad -", SDL_SCANCODE_KP_MINUS, {0x4A}, {0xCA}},
      {"keypad +", SDL_SCANCODE_KP_PLUS, {0x4E}, {0xCE}},
      {"keypad *", SDL_SCANCODE_KP_MULTIPLY, {0x37}, {0xB7}},
      {"102nd key", SDL_SCANCODE_NONUSBACKSLASH, {0x56}, {0xD6}},
      // Not sent: keys the 101-key keyboard lacks, and the ones the frontend handles itself.
      {"left Windows", SDL_SCANCODE_LGUI, {}, {}},
      {"menu", SDL_SCANCODE_APPLICATION, {}, {}},
      {"Print Screen", SDL_SCANCODE_PRINTSCREEN, {}, {}},
      {"Pause", SDL_SCANCODE_PAUSE, {}, {}},
      {"unknown", SDL_SCANCODE_UNKNOWN, {}, {}},
  };
  for (const KeyCase& c : cases) {
    // Both directions are checked for each key, since a key that is not sent must be silent on
    // release as well as on press.
    EXPECT_EQ(bytes(c.scancode, true), c.make) << c.name;
    EXPECT_EQ(bytes(c.scancode, false), c.release) << c.name;
  }
}

TEST(Set1Table, ScancodesOutsideTheTableAreNotSent) {
  // SDL_NUM_SCANCODES is the first value past SDL's range and -1 lies below it. Both have to give
  // no bytes, so a lookup by scancode needs a check at each end.
  EXPECT_EQ(bytes(static_cast<SDL_Scancode>(SDL_NUM_SCANCODES), true), std::vector<int>{});
  EXPECT_EQ(bytes(static_cast<SDL_Scancode>(-1), true), std::vector<int>{});
}

// Every typewriter key pressed and released on its own types what the US layout has there.
TEST(Set1Table, TheTypewriterKeysTypeTheirUsLayoutCharacters) {
  struct Typed {
    SDL_Scancode scancode;
    char ch;
  };
  std::vector<Typed> keys;
  // SDL numbers its letter scancodes A to Z without gaps, so adding i steps through the alphabet:
  // i = 2 pairs SDL_SCANCODE_C with 'c'.
  for (int i = 0; i < 26; ++i) keys.push_back({static_cast<SDL_Scancode>(SDL_SCANCODE_A + i), static_cast<char>('a' + i)});
  // The digits run from 1 to 9 and SDL puts 0 after the 9, not before the 1. The loop therefore
  // stops at nine keys, and 0 stands in the list below.
  for (int i = 0; i < 9; ++i) keys.push_back({static_cast<SDL_Scancode>(SDL_SCANCODE_1 + i), static_cast<char>('1' + i)});
  const Typed signs[] = {
      {SDL_SCANCODE_0, '0'},         {SDL_SCANCODE_MINUS, '-'},        {SDL_SCANCODE_EQUALS, '='},
      {SDL_SCANCODE_LEFTBRACKET, '['}, {SDL_SCANCODE_RIGHTBRACKET, ']'}, {SDL_SCANCODE_SEMICOLON, ';'},
      {SDL_SCANCODE_APOSTROPHE, '\''}, {SDL_SCANCODE_GRAVE, '`'},       {SDL_SCANCODE_BACKSLASH, '\\'},
      {SDL_SCANCODE_COMMA, ','},     {SDL_SCANCODE_PERIOD, '.'},       {SDL_SCANCODE_SLASH, '/'},
      {SDL_SCANCODE_SPACE, ' '},     {SDL_SCANCODE_RETURN, '\r'},      {SDL_SCANCODE_TAB, '\t'},
      {SDL_SCANCODE_BACKSPACE, '\b'}, {SDL_SCANCODE_ESCAPE, '\x1b'},   {SDL_SCANCODE_KP_MULTIPLY, '*'},
  };
  keys.insert(keys.end(), std::begin(signs), std::end(signs));

  // One session serves all the keys, so each key must leave the queue empty and no modifier held
  // for the next one.
  test::HeadlessSession s;
  for (const Typed& k : keys) {
    for (bool pressed : {true, false}) {
      // The bytes go straight to the machine, past KeyInput, so neither host lock states nor text
      // events play a part: a wrong character here points to the table or to the BIOS layout.
      const machine::sdl::ScanBytes b = scan_bytes(k.scancode, pressed);
      for (int i = 0; i < b.count; ++i) s.machine.keyboard_scan(b.bytes[i]);
    }
    // Counted after both press and release, so a release that types something fails here as surely
    // as a press that types nothing. The test stops at the first wrong count, because a missing or
    // extra byte would shift what every later key reads.
    ASSERT_EQ(s.machine.keyboard().queued(), 1u) << SDL_GetScancodeName(k.scancode);
    EXPECT_EQ(s.machine.keyboard().pop(), static_cast<std::uint8_t>(k.ch)) << SDL_GetScancodeName(k.scancode);
  }
}

}  // namespace
