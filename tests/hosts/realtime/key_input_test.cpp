// Key and text events through KeyInput and the BIOS's translation into the DOS queue and
// the flag bytes; raw to a hooked vector 9; the text rule against double delivery.
#include "hosts/realtime/key_input.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "base/codepage.h"
#include "machine/bios_keyboard.h"
#include "machine/machine.h"
#include "tests/support/headless_session.h"

namespace {

using hosts::realtime::KeyEvent;
using hosts::realtime::KeyInput;
using namespace hosts::realtime;
namespace hid = hosts::hid;

// The mods argument is the host's modifier state carried on the event, apart from the modifier
// key's own press; the default reports both locks off as well. A release drops the repeat
// argument.
KeyEvent key(std::uint16_t usage, bool pressed, std::uint8_t mods = mod_none, bool repeat = false) {
  return pressed ? KeyEvent::press(usage, mods, repeat) : KeyEvent::release(usage, mods);
}

KeyEvent text(const char* utf8) { return KeyEvent::typed(utf8); }

class KeyInputTest : public ::testing::Test {
 protected:
  // Feeds one batch of events, as the host does.
  void feed(std::initializer_list<KeyEvent> events) {
    const std::vector<KeyEvent> batch(events);
    fullscreen_toggles += input.feed(batch, s.machine);
  }
  // A key pressed and released with modifiers held around it (pressed first, released last).
  void chord(const std::vector<std::uint16_t>& mods, std::uint16_t sc, std::uint8_t mod_bits) {
    // Each modifier goes down as a key event of its own, because the BIOS flag bytes follow those
    // events; the bits alone would leave them clear. The releases carry no bits.
    for (std::uint16_t m : mods) feed({key(m, true, mod_bits)});
    feed({key(sc, true, mod_bits), key(sc, false, mod_bits)});
    for (std::uint16_t m : mods) feed({key(m, false)});
  }
  // Reading drains the queue, so a second call sees only what came after the first. An extended
  // key takes two entries, 0 and then its code.
  std::vector<int> queue() {
    std::vector<int> out;
    while (s.machine.keyboard().has_byte()) out.push_back(s.machine.keyboard().pop());
    return out;
  }
  // Reads the BIOS data area as it stands now, so a check between two feeds sees the flags with
  // the keys still held.
  std::uint8_t bda(std::uint16_t off) const { return s.machine.bios_data()[off]; }

  test::HeadlessSession s;
  KeyInput input;
  int fullscreen_toggles = 0;
};

TEST_F(KeyInputTest, RoundTripsThroughTheBios) {
  struct Case {
    const char* name;
    std::vector<std::uint16_t> mods;
    std::uint8_t mod_bits;
    std::uint16_t key;
    std::vector<int> dos;
  };
  // The last column is what DOS reads: one character, or 0 and an extended code. Shift changes the
  // code itself: F1 with it gives 0x54, and F10, nine keys on, 0x5D.
  const Case cases[] = {
      {"Up", {}, mod_none, hid::key_up, {0, 0x48}},
      {"PgDn", {}, mod_none, hid::key_pagedown, {0, 0x51}},
      {"Shift+F1", {hid::key_lshift}, mod_shift, hid::key_f1, {0, 0x54}},
      {"right Shift+F10", {hid::key_rshift}, mod_shift, hid::key_f10, {0, 0x5D}},
      {"Ctrl+C", {hid::key_lctrl}, mod_ctrl, hid::key_c, {3}},
      {"right Ctrl+C", {hid::key_rctrl}, mod_ctrl, hid::key_c, {3}},
      {"Alt+X", {hid::key_lalt}, mod_alt, hid::key_x, {0, 0x2D}},
      {"Alt+F4", {hid::key_lalt}, mod_alt, hid::key_f4, {0, 0x6B}},
      {"Ctrl+Right", {hid::key_lctrl}, mod_ctrl, hid::key_right, {0, 0x74}},
      {"Shift+A", {hid::key_lshift}, mod_shift, hid::key_a, {'A'}},
      {"Shift+Tab", {hid::key_lshift}, mod_shift, hid::key_tab, {0, 0x0F}},
      {"F12", {}, mod_none, hid::key_f12, {0, 0x86}},
      {"keypad Enter", {}, mod_none, hid::key_kp_enter, {13}},
      {"keypad 8 without Num Lock", {}, mod_none, hid::key_kp_8, {0, 0x48}},
      {"keypad 8 with Num Lock", {}, mod_num_lock, hid::key_kp_8, {'8'}},
      {"a with Caps Lock", {}, mod_caps_lock, hid::key_a, {'A'}},
  };
  for (const Case& c : cases) {
    chord(c.mods, c.key, c.mod_bits);
    EXPECT_EQ(queue(), c.dos) << c.name;
    // The low four bits are the two Shifts, Ctrl and Alt. The lock bits above them are masked out,
    // since the Caps Lock case rightly leaves 0x40 set. All cases share one machine, so a modifier
    // left held would spoil the next.
    EXPECT_EQ(bda(machine::bda_kb_flags) & 0x0F, 0) << c.name << ": a shift left held";
  }
}

TEST_F(KeyInputTest, ModifiersSetTheBiosFlagBytesWhileHeld) {
  feed({key(hid::key_lshift, true)});
  // Bit 0x02 is left Shift and 0x01 right Shift; masking with both shows that only the left one is
  // set.
  EXPECT_EQ(bda(machine::bda_kb_flags) & 0x03, 0x02);
  feed({key(hid::key_rctrl, true)});
  EXPECT_TRUE(bda(machine::bda_kb_flags) & 0x04);
  EXPECT_TRUE(bda(machine::bda_kb_status) & 0x04);   // right Ctrl
  EXPECT_FALSE(bda(machine::bda_kb_flags2) & 0x01);  // not the left one
  feed({key(hid::key_ralt, true)});
  EXPECT_TRUE(bda(machine::bda_kb_flags) & 0x08);
  EXPECT_TRUE(bda(machine::bda_kb_status) & 0x08);  // right Alt
  // All three are released in one batch, and both the combined flags and the right-hand bits (0x04
  // and 0x08 of the status byte) must clear.
  feed({key(hid::key_lshift, false), key(hid::key_rctrl, false), key(hid::key_ralt, false)});
  EXPECT_EQ(bda(machine::bda_kb_flags) & 0x0F, 0);
  EXPECT_EQ(bda(machine::bda_kb_status) & 0x0C, 0);
  EXPECT_TRUE(queue().empty());
}

TEST_F(KeyInputTest, TypematicRepeatsSendTheMakeCodeAgain) {
  // Two presses and one release: the second press is marked as a repeat and still gives a
  // character.
  feed({key(hid::key_a, true), key(hid::key_a, true, mod_none, true), key(hid::key_a, false)});
  EXPECT_EQ(queue(), (std::vector<int>{'a', 'a'}));
}

TEST_F(KeyInputTest, HostLockStatesReachTheBiosFlags) {
  // No Caps Lock or Num Lock key is pressed here: the state on the event alone sets 0x40 and 0x20,
  // before the key is translated, so b comes out as B.
  feed({key(hid::key_b, true, mod_caps_lock | mod_num_lock), key(hid::key_b, false, mod_caps_lock | mod_num_lock)});
  EXPECT_EQ(bda(machine::bda_kb_flags) & 0x60, 0x60);
  EXPECT_EQ(queue(), std::vector<int>{'B'});
  // The same key with no lock bits clears both flags again.
  feed({key(hid::key_b, true), key(hid::key_b, false)});
  EXPECT_EQ(bda(machine::bda_kb_flags) & 0x60, 0);
  EXPECT_EQ(queue(), std::vector<int>{'b'});
}

TEST_F(KeyInputTest, APolishLetterTypedWithAltGrArrivesAsCodePage852Only) {
  // AltGr is right Alt to the BIOS; the letter's own key is held back, so no Alt+A is queued.
  feed({key(hid::key_ralt, true, mod_alt)});
  // The press and its text share a batch, which shows the input that this key made a letter. Only
  // 0xA5 is queued, not also the 0 and code of Alt+A.
  feed({key(hid::key_a, true, mod_alt), text("ą")});
  feed({key(hid::key_a, false, mod_alt)});
  feed({key(hid::key_lshift, true, mod_alt | mod_shift)});
  feed({key(hid::key_z, true, mod_alt | mod_shift), text("Ż")});
  feed({key(hid::key_z, false, mod_alt | mod_shift)});
  // Shift goes up while AltGr is still down, hence the Alt bit on its release.
  feed({key(hid::key_lshift, false, mod_alt), key(hid::key_ralt, false)});
  EXPECT_EQ(queue(), (std::vector<int>{0xA5, 0xBD}));
  EXPECT_EQ(bda(machine::bda_kb_flags) & 0x0F, 0);
}

TEST_F(KeyInputTest, AsciiTextIsLeftToTheScanCodes) {
  // The scan code already gives the a; taking the text too would queue it twice.
  feed({key(hid::key_a, true), text("a"), key(hid::key_a, false)});
  feed({text("x")});  // ASCII text on its own: those keys arrive by their codes
  EXPECT_EQ(queue(), std::vector<int>{'a'});
}

TEST_F(KeyInputTest, ASpaceInsidePolishTextReachesDos) {
  // One letter beyond ASCII makes the whole string typed, its space included: 0xBE, 0x20, 0xA2.
  // The space key alone then adds one 0x20 by its scan code, and the last string is typed whole,
  // plain a and all.
  feed({text("ż ó")});
  feed({key(hid::key_space, true), key(hid::key_space, false)});
  feed({text("a ą")});
  EXPECT_EQ(queue(), (std::vector<int>{0xBE, 0x20, 0xA2, 0x20, 'a', 0x20, 0xA5}));
}

TEST_F(KeyInputTest, TextOnItsOwnIsTypedWhenItHoldsMoreThanAscii) {
  feed({text("ż")});
  feed({text("€")});  // not in code page 852: nothing
  feed({text("ść")});
  EXPECT_EQ(queue(), (std::vector<int>{0xBE, 0x98, 0x86}));
}

// The handler takes no arguments, so it records into a variable outside the fixture. That outlives
// a test, which is why each user clears it first.
std::vector<std::uint8_t> raw_scans;
// One byte is read from the keyboard's data port at each call, so an E0 prefix and the code after
// it are recorded by separate calls.
void recording_handler() { raw_scans.push_back(pc::inp(0x60)); }

TEST_F(KeyInputTest, AHookedVectorGetsRawScanCodesAndNoText) {
  raw_scans.clear();
  pc::set_vector(9, recording_handler);
  ASSERT_TRUE(s.machine.keyboard_hooked());
  feed({key(hid::key_up, true), key(hid::key_up, false)});
  feed({key(hid::key_ralt, true, mod_alt), key(hid::key_a, true, mod_alt), text("ą")});
  feed({key(hid::key_a, false, mod_alt), key(hid::key_ralt, false), text("ż")});
  // A release is the make code plus 0x80: Up is E0 48, then E0 C8. The A key (1E, 9E) is not held
  // back here although its text came in the same batch, since a raw reader gets no text.
  EXPECT_EQ(raw_scans, (std::vector<std::uint8_t>{0xE0, 0x48, 0xE0, 0xC8, 0xE0, 0x38, 0x1E, 0x9E, 0xE0, 0xB8}));
  EXPECT_TRUE(queue().empty());
}

// The key left of Enter on a 102-key keyboard (the host's non-US # and \) is the US
// backslash's place: a raw reader sees 2B and AB, with no E0 in front.
TEST_F(KeyInputTest, TheNonUsBackslashKeyIsSet1Code2BToARawReader) {
  raw_scans.clear();
  pc::set_vector(9, recording_handler);
  feed({key(hid::key_nonushash, true), key(hid::key_nonushash, false)});
  feed({key(hid::key_backslash, true), key(hid::key_backslash, false)});
  feed({key(hid::key_nonusbackslash, true), key(hid::key_nonusbackslash, false)});
  // The first two keys give the same pair and cannot be told apart by a raw reader; the third has
  // its own code, 56, with D6 on release.
  EXPECT_EQ(raw_scans, (std::vector<std::uint8_t>{0x2B, 0xAB, 0x2B, 0xAB, 0x56, 0xD6}));
}

TEST_F(KeyInputTest, AltEnterTogglesFullScreenAndIsNotSent) {
  feed({key(hid::key_lalt, true, mod_alt)});
  // The second press is a repeat, as when the keys are held down; it must be swallowed without
  // toggling back.
  feed({key(hid::key_return, true, mod_alt), key(hid::key_return, true, mod_alt, true)});
  feed({key(hid::key_return, false, mod_alt), key(hid::key_lalt, false)});
  EXPECT_EQ(fullscreen_toggles, 1);  // the repeat does not toggle again
  EXPECT_TRUE(queue().empty());      // no Alt+Enter (0 0x1C) for the program
  // Enter without Alt must work afterwards, so nothing of the swallowed chord may linger.
  feed({key(hid::key_return, true), key(hid::key_return, false)});
  EXPECT_EQ(queue(), std::vector<int>{13});
}

TEST_F(KeyInputTest, CtrlPauseIsCtrlBreakAndPauseAloneDoesNothing) {
  feed({key(hid::key_pause, true), key(hid::key_pause, false)});
  EXPECT_FALSE(s.machine.keyboard().take_break());
  EXPECT_EQ(bda(machine::bda_kb_flags), 0);
  feed({key(hid::key_lctrl, true, mod_ctrl)});
  feed({key(hid::key_pause, true, mod_ctrl), key(hid::key_pause, false, mod_ctrl)});
  feed({key(hid::key_lctrl, false)});
  EXPECT_TRUE(queue().empty());
  // The queue is empty, so no key can satisfy this read: only the pending break ends it. Passing
  // true asks for the break check.
  EXPECT_THROW(s.machine.dos_read_key(true), machine::ProgramBreak);
}

TEST(TextBytes, PolishLettersInCodePage852) {
  EXPECT_EQ(hosts::realtime::text_bytes("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ"), std::string("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ"_cp));
  EXPECT_EQ(hosts::realtime::text_bytes("ą"), "\xA5");
  // Characters with no place in the code page are dropped without a substitute, and the letters
  // around them close up.
  EXPECT_EQ(hosts::realtime::text_bytes("a€b☺"), "ab");
  EXPECT_EQ(hosts::realtime::text_bytes("ż ó"),
            "\xBE \xA2");  // a space between letters stays  // no euro in the code page; no control symbols
  EXPECT_TRUE(hosts::realtime::beyond_ascii("zażółć"));
  EXPECT_FALSE(hosts::realtime::beyond_ascii("zazolc"));
}

TEST(HostLocks, OnlyNumAndCapsLockBitsFollowTheHost) {
  EXPECT_EQ(hosts::realtime::with_host_locks(0x00, mod_num_lock), 0x20);
  EXPECT_EQ(hosts::realtime::with_host_locks(0x00, mod_caps_lock), 0x40);
  // Both lock bits (0x60) are cleared when the host has them off, and the other bits stay: 0x7F
  // becomes 0x1F.
  EXPECT_EQ(hosts::realtime::with_host_locks(0x7F, mod_none), 0x1F);
  // Caps Lock adds 0x40 to 0x93, giving 0xD3; the Shift bit passed with it changes nothing, as
  // Shift comes from its own key events.
  EXPECT_EQ(hosts::realtime::with_host_locks(0x93, mod_caps_lock | mod_shift), 0xD3);
}

}  // namespace
