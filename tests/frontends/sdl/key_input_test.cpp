// SDL key and text events through KeyInput and the BIOS's translation into the DOS queue and
// the flag bytes; raw to a hooked vector 9; the text rule against double delivery.
#include "machine/frontends/sdl/key_input.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "machine/bios_keyboard.h"
#include "machine/codepage.h"
#include "machine/machine.h"
#include "tests/support/headless_session.h"

namespace {

using machine::sdl::KeyInput;

// The event starts zeroed, so only the fields set here carry anything. mod is the host's modifier
// and lock state at the time of the event, separate from the key itself: a test can press Shift
// with KMOD_NONE, or report Caps Lock without pressing its key.
SDL_Event key(SDL_Scancode sc, bool pressed, std::uint16_t mod = KMOD_NONE, bool repeat = false) {
  SDL_Event e{};
  e.type = pressed ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = pressed ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat ? 1 : 0;
  e.key.keysym.scancode = sc;
  e.key.keysym.mod = mod;
  return e;
}

// Copies at most one byte less than the field holds; the zeroed event supplies the closing null
// even when the text is cut.
SDL_Event text(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
  return e;
}

// Each test gets its own session and KeyInput, so held keys and queued bytes do not pass from one
// test to another.
class KeyInputTest : public ::testing::Test {
 protected:
  // Feeds one batch of events, as the frontend does.
  void feed(std::initializer_list<SDL_Event> events) {
    std::vector<SDL_Event> batch(events);
    for (std::size_t i = 0; i < batch.size(); ++i) {
      // KeyInput sees one event ahead, and only within the batch: the last event gets a null next.
      // A key and the text it produces must therefore be fed in one call to be recognised as a
      // pair. When took_next is set the text has been dealt with, and feeding it again would
      // handle it twice.
      const KeyInput::Effect fx = input.feed(batch[i], i + 1 < batch.size() ? &batch[i + 1] : nullptr, s.machine);
      if (fx.toggle_fullscreen) ++fullscreen_toggles;
      if (fx.took_next) ++i;
    }
  }
  // A key pressed and released with modifiers held around it (pressed first, released last).
  void chord(const std::vector<SDL_Scancode>& mods, SDL_Scancode sc, std::uint16_t mod_bits) {
    for (SDL_Scancode m : mods) feed({key(m, true, mod_bits)});
    feed({key(sc, true, mod_bits), key(sc, false, mod_bits)});
    // The modifiers go up in the order they went down, with no modifier bits left in the event.
    for (SDL_Scancode m : mods) feed({key(m, false)});
  }
  // Empties the queue as it reads, so a second call returns only what was typed since the first.
  std::vector<int> queue() {
    std::vector<int> out;
    while (s.machine.keyboard().has_byte()) out.push_back(s.machine.keyboard().pop());
    return out;
  }
  std::uint8_t bda(std::uint16_t off) const { return s.machine.bios_data()[off]; }

  test::HeadlessSession s;
  KeyInput input;
  int fullscreen_toggles = 0;
};

TEST_F(KeyInputTest, RoundTripsThroughTheBios) {
  struct Case {
    const char* name;
    std::vector<SDL_Scancode> mods;
    std::uint16_t mod_bits;
    SDL_Scancode key;
    // The bytes a DOS program reads: one for a character, or 0 and then a code for an extended
    // key. Shift+F10 gives 0 0x5D, nine after Shift+F1's 0x54.
    std::vector<int> dos;
  };
  const Case cases[] = {
      {"Up", {}, KMOD_NONE, SDL_SCANCODE_UP, {0, 0x48}},
      {"PgDn", {}, KMOD_NONE, SDL_SCANCODE_PAGEDOWN, {0, 0x51}},
      {"Shift+F1", {SDL_SCANCODE_LSHIFT}, KMOD_LSHIFT, SDL_SCANCODE_F1, {0, 0x54}},
      {"right Shift+F10", {SDL_SCANCODE_RSHIFT}, KMOD_RSHIFT, SDL_SCANCODE_F10, {0, 0x5D}},
      {"Ctrl+C", {SDL_SCANCODE_LCTRL}, KMOD_LCTRL, SDL_SCANCODE_C, {3}},
      {"right Ctrl+C", {SDL_SCANCODE_RCTRL}, KMOD_RCTRL, SDL_SCANCODE_C, {3}},
      {"Alt+X", {SDL_SCANCODE_LALT}, KMOD_LALT, SDL_SCANCODE_X, {0, 0x2D}},
      {"Alt+F4", {SDL_SCANCODE_LALT}, KMOD_LALT, SDL_SCANCODE_F4, {0, 0x6B}},
      {"Ctrl+Right", {SDL_SCANCODE_LCTRL}, KMOD_LCTRL, SDL_SCANCODE_RIGHT, {0, 0x74}},
      {"Shift+A", {SDL_SCANCODE_LSHIFT}, KMOD_LSHIFT, SDL_SCANCODE_A, {'A'}},
      {"Shift+Tab", {SDL_SCANCODE_LSHIFT}, KMOD_LSHIFT, SDL_SCANCODE_TAB, {0, 0x0F}},
      {"F12", {}, KMOD_NONE, SDL_SCANCODE_F12, {0, 0x86}},
      {"keypad Enter", {}, KMOD_NONE, SDL_SCANCODE_KP_ENTER, {13}},
      {"keypad 8 without Num Lock", {}, KMOD_NONE, SDL_SCANCODE_KP_8, {0, 0x48}},
      {"keypad 8 with Num Lock", {}, KMOD_NUM, SDL_SCANCODE_KP_8, {'8'}},
      {"a with Caps Lock", {}, KMOD_CAPS, SDL_SCANCODE_A, {'A'}},
  };
  for (const Case& c : cases) {
    // All cases run on one machine, so a modifier left down or a byte left unread would spoil the
    // next case. The two checks below catch either one under the name of the case that caused it.
    chord(c.mods, c.key, c.mod_bits);
    EXPECT_EQ(queue(), c.dos) << c.name;
    EXPECT_EQ(bda(machine::bda_kb_flags) & 0x0F, 0) << c.name << ": a shift left held";
  }
}

TEST_F(KeyInputTest, ModifiersSetTheBiosFlagBytesWhileHeld) {
  feed({key(SDL_SCANCODE_LSHIFT, true)});
  // The low two bits are the Shift keys, 0x01 right and 0x02 left. The events here carry
  // KMOD_NONE, so the flags must come from the keys going down and up, not from the host's
  // modifier state.
  EXPECT_EQ(bda(machine::bda_kb_flags) & 0x03, 0x02);
  feed({key(SDL_SCANCODE_RCTRL, true)});
  EXPECT_TRUE(bda(machine::bda_kb_flags) & 0x04);
  EXPECT_TRUE(bda(machine::bda_kb_status) & 0x04);   // right Ctrl
  EXPECT_FALSE(bda(machine::bda_kb_flags2) & 0x01);  // not the left one
  feed({key(SDL_SCANCODE_RALT, true)});
  EXPECT_TRUE(bda(machine::bda_kb_flags) & 0x08);
  EXPECT_TRUE(bda(machine::bda_kb_status) & 0x08);  // right Alt
  feed({key(SDL_SCANCODE_LSHIFT, false), key(SDL_SCANCODE_RCTRL, false), key(SDL_SCANCODE_RALT, false)});
  EXPECT_EQ(bda(machine::bda_kb_flags) & 0x0F, 0);
  EXPECT_EQ(bda(machine::bda_kb_status) & 0x0C, 0);
  // Modifiers change the flags but put nothing in the queue.
  EXPECT_TRUE(queue().empty());
}

TEST_F(KeyInputTest, TypematicRepeatsSendTheMakeCodeAgain) {
  // Two presses, the second marked as a repeat, and a single release: the held key types twice.
  feed({key(SDL_SCANCODE_A, true), key(SDL_SCANCODE_A, true, KMOD_NONE, true), key(SDL_SCANCODE_A, false)});
  EXPECT_EQ(queue(), (std::vector<int>{'a', 'a'}));
}

TEST_F(KeyInputTest, HostLockStatesReachTheBiosFlags) {
  // No lock key is pressed here; the state comes with the event of B itself. It has to reach the
  // flags (0x40 Caps Lock, 0x20 Num Lock) before the key is translated, or the first B would come
  // out small.
  feed({key(SDL_SCANCODE_B, true, KMOD_CAPS | KMOD_NUM), key(SDL_SCANCODE_B, false, KMOD_CAPS | KMOD_NUM)});
  EXPECT_EQ(bda(machine::bda_kb_flags) & 0x60, 0x60);
  EXPECT_EQ(queue(), std::vector<int>{'B'});
  // An event without the lock bits clears them again, and again before its own key is translated.
  feed({key(SDL_SCANCODE_B, true), key(SDL_SCANCODE_B, false)});
  EXPECT_EQ(bda(machine::bda_kb_flags) & 0x60, 0);
  EXPECT_EQ(queue(), std::vector<int>{'b'});
}

TEST_F(KeyInputTest, APolishLetterTypedWithAltGrArrivesAsCodePage852Only) {
  // AltGr is right Alt to the BIOS; the letter's own key is held back, so no Alt+A is queued.
  feed({key(SDL_SCANCODE_RALT, true, KMOD_RALT)});
  // Key and text share a batch so that the key can be held back in favour of the letter. The
  // release that follows in a batch of its own must add nothing to the queue either.
  feed({key(SDL_SCANCODE_A, true, KMOD_RALT), text("ą")});
  feed({key(SDL_SCANCODE_A, false, KMOD_RALT)});
  feed({key(SDL_SCANCODE_LSHIFT, true, KMOD_RALT | KMOD_LSHIFT)});
  feed({key(SDL_SCANCODE_Z, true, KMOD_RALT | KMOD_LSHIFT), text("Ż")});
  feed({key(SDL_SCANCODE_Z, false, KMOD_RALT | KMOD_LSHIFT)});
  feed({key(SDL_SCANCODE_LSHIFT, false, KMOD_RALT), key(SDL_SCANCODE_RALT, false)});
  EXPECT_EQ(queue(), (std::vector<int>{0xA5, 0xBD}));
  EXPECT_EQ(bda(machine::bda_kb_flags) & 0x0F, 0);
}

TEST_F(KeyInputTest, AsciiTextIsLeftToTheScanCodes) {
  // The scan code already types the a; passing on its text as well would queue it twice.
  feed({key(SDL_SCANCODE_A, true), text("a"), key(SDL_SCANCODE_A, false)});
  feed({text("x")});  // ASCII text on its own: those keys arrive by their codes
  EXPECT_EQ(queue(), std::vector<int>{'a'});
}

TEST_F(KeyInputTest, TextOnItsOwnIsTypedWhenItHoldsMoreThanAscii) {
  // With no key press in front of it, the text itself is the only source of the letters. The last
  // event holds two letters and gives two bytes, 0x98 and 0x86, in their order.
  feed({text("ż")});
  feed({text("€")});  // not in code page 852: nothing
  feed({text("ść")});
  EXPECT_EQ(queue(), (std::vector<int>{0xBE, 0x98, 0x86}));
}

// Outside the fixture because the handler is a plain function and cannot reach a test's members.
// It outlives a test, so the test clears it before hooking the vector.
std::vector<std::uint8_t> raw_scans;
void recording_handler() { raw_scans.push_back(pc::inp(0x60)); }

TEST_F(KeyInputTest, AHookedVectorGetsRawScanCodesAndNoText) {
  raw_scans.clear();
  pc::set_vector(9, recording_handler);
  ASSERT_TRUE(s.machine.keyboard_hooked());
  feed({key(SDL_SCANCODE_UP, true), key(SDL_SCANCODE_UP, false)});
  // The same AltGr+A as in the code page test, but with vector 9 hooked the outcome is reversed:
  // A's own codes 0x1E and 0x9E go through and the text is dropped, both the one paired with the
  // key and the ż on its own.
  feed({key(SDL_SCANCODE_RALT, true, KMOD_RALT), key(SDL_SCANCODE_A, true, KMOD_RALT), text("ą")});
  feed({key(SDL_SCANCODE_A, false, KMOD_RALT), key(SDL_SCANCODE_RALT, false), text("ż")});
  // Two bytes for each press or release of Up and right Alt, which have the 0xE0 prefix, and one
  // for A: ten bytes in all.
  EXPECT_EQ(raw_scans, (std::vector<std::uint8_t>{0xE0, 0x48, 0xE0, 0xC8, 0xE0, 0x38, 0x1E, 0x9E, 0xE0, 0xB8}));
  EXPECT_TRUE(queue().empty());
}

TEST_F(KeyInputTest, AltEnterTogglesFullScreenAndIsNotSent) {
  feed({key(SDL_SCANCODE_LALT, true, KMOD_LALT)});
  feed({key(SDL_SCANCODE_RETURN, true, KMOD_LALT), key(SDL_SCANCODE_RETURN, true, KMOD_LALT, true)});
  feed({key(SDL_SCANCODE_RETURN, false, KMOD_LALT), key(SDL_SCANCODE_LALT, false)});
  EXPECT_EQ(fullscreen_toggles, 1);  // the repeat does not toggle again
  EXPECT_TRUE(queue().empty());      // no Alt+Enter (0 0x1C) for the program
  // Enter without Alt types as usual afterwards, so holding back the earlier press and release
  // leaves nothing behind.
  feed({key(SDL_SCANCODE_RETURN, true), key(SDL_SCANCODE_RETURN, false)});
  EXPECT_EQ(queue(), std::vector<int>{13});
}

TEST_F(KeyInputTest, CtrlPauseIsCtrlBreakAndPauseAloneDoesNothing) {
  feed({key(SDL_SCANCODE_PAUSE, true), key(SDL_SCANCODE_PAUSE, false)});
  EXPECT_FALSE(s.machine.keyboard().take_break());
  EXPECT_EQ(bda(machine::bda_kb_flags), 0);
  feed({key(SDL_SCANCODE_LCTRL, true, KMOD_LCTRL)});
  feed({key(SDL_SCANCODE_PAUSE, true, KMOD_LCTRL), key(SDL_SCANCODE_PAUSE, false, KMOD_LCTRL)});
  feed({key(SDL_SCANCODE_LCTRL, false)});
  EXPECT_TRUE(queue().empty());
  // Ctrl+Pause puts no byte in the queue. The break waits in the machine until the program asks
  // for a key, and then the read throws instead of returning one.
  EXPECT_THROW(s.machine.dos_read_key(true), machine::ProgramBreak);
}

TEST(TextBytes, PolishLettersInCodePage852) {
  EXPECT_EQ(machine::sdl::text_bytes("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ"), std::string("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ"_cp));
  // A byte written out, so that this letter is checked without relying on the _cp literal used
  // above.
  EXPECT_EQ(machine::sdl::text_bytes("ą"), "\xA5");
  EXPECT_EQ(machine::sdl::text_bytes("a€b☺"), "ab");  // no euro in the code page; no control symbols
  EXPECT_TRUE(machine::sdl::beyond_ascii("zażółć"));
  EXPECT_FALSE(machine::sdl::beyond_ascii("zazolc"));
}

TEST(HostLocks, OnlyNumAndCapsLockBitsFollowTheHost) {
  EXPECT_EQ(machine::sdl::with_host_locks(0x00, KMOD_NUM), 0x20);
  EXPECT_EQ(machine::sdl::with_host_locks(0x00, KMOD_CAPS), 0x40);
  // Both lock bits are cleared when the host has neither lock on: 0x7F without 0x60 is 0x1F. In
  // the next case 0x93 gains 0x40 and keeps its other bits, giving 0xD3.
  EXPECT_EQ(machine::sdl::with_host_locks(0x7F, KMOD_NONE), 0x1F);
  EXPECT_EQ(machine::sdl::with_host_locks(0x93, KMOD_CAPS | KMOD_LSHIFT), 0xD3);
}

}  // namespace
