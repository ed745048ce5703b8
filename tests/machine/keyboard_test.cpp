#include <gtest/gtest.h>

#include <vector>

#include "machine/bios_keyboard.h"
#include "tests/support/headless_session.h"

namespace {

std::vector<std::uint8_t> drain(machine::Keyboard& kb) {
  std::vector<std::uint8_t> out;
  while (kb.has_byte()) out.push_back(kb.pop());
  return out;
}

TEST(DosKeys, ExtendedKeyIsZeroThenScanCode) {
  test::HeadlessSession s("Up \"a\"");
  EXPECT_EQ(pc::dos_read_key(), 0);
  EXPECT_EQ(pc::dos_read_key(), 0x48);
  EXPECT_EQ(pc::dos_read_key(), 'a');
}

TEST(DosKeys, CtrlCEndsTheProgramAtAKeyRead) {
  test::HeadlessSession s("Ctrl+C");
  EXPECT_THROW(pc::dos_read_key(), machine::ProgramBreak);
}

TEST(DosKeys, CtrlCPassesFunctionSevenAndIsTakenByTheStatusCall) {
  {
    test::HeadlessSession s("Ctrl+C");
    EXPECT_EQ(pc::dos_read_key_nobrk(), 3);
  }
  {
    test::HeadlessSession s;
    s.machine.keyboard().push(3);
    EXPECT_THROW(pc::dos_key_status(), machine::ProgramBreak);
    EXPECT_FALSE(s.machine.keyboard().has_byte());
  }
}

TEST(DosKeys, CtrlBreakEndsTheProgramAtTheNextDosCall) {
  test::HeadlessSession s;
  s.machine.keyboard_scan(0x1D);  // Ctrl down
  s.machine.keyboard_scan(0x46);  // Scroll Lock with Ctrl: Break
  EXPECT_THROW(pc::dos_key_status(), machine::ProgramBreak);
}

TEST(BiosKeyboard, TranslatesScanCodesLikeTheBios) {
  struct Case {
    std::vector<std::uint8_t> scans;
    std::vector<std::uint8_t> dos;
  };
  const Case cases[] = {
      {{0x1E, 0x9E}, {'a'}},
      {{0x2A, 0x1E, 0x9E, 0xAA}, {'A'}},
      {{0x1D, 0x2E, 0xAE, 0x9D}, {3}},        // Ctrl+C
      {{0x38, 0x1E, 0x9E, 0xB8}, {0, 0x1E}},  // Alt+A
      {{0xE0, 0x48, 0xE0, 0xC8}, {0, 0x48}},  // grey Up
      {{0x48, 0xC8}, {0, 0x48}},              // keypad 8 without Num Lock
      // Shift turns the keypad the other way: digits without Num Lock, the cursor keys with it.
      {{0x45, 0xC5, 0x48, 0xC8}, {'8'}},                  // Num Lock, keypad 8
      {{0x45, 0xC5, 0x2A, 0x48, 0xC8, 0xAA}, {0, 0x48}},  // Num Lock, left Shift+keypad 8
      {{0x45, 0xC5, 0x36, 0x4F, 0xCF, 0xB6}, {0, 0x4F}},  // Num Lock, right Shift+keypad 1
      {{0x2A, 0x49, 0xC9, 0xAA}, {'9'}},                  // left Shift+keypad 9
      {{0x45, 0xC5, 0x45, 0xC5, 0x48, 0xC8}, {0, 0x48}},  // Num Lock twice: off again
      {{0x3B}, {0, 0x3B}},                                // F1
      {{0x2A, 0x3B, 0xAA}, {0, 0x54}},                    // Shift+F1
      {{0x1C}, {13}},
      {{0x01}, {27}},
      {{0x2A, 0x0F, 0xAA}, {0, 0x0F}},  // Shift+Tab
      {{0x3A, 0xBA, 0x1E}, {'A'}},      // Caps Lock
      {{0x38, 0x02, 0xB8}, {0, 0x78}},  // Alt+1
      // Grey keys with Num Lock on come wrapped in a fake left or right Shift (E0 2A ... E0 AA,
      // E0 36 ... E0 B6), which the BIOS ignores: the key stays unshifted.
      {{0x45, 0xC5, 0xE0, 0x2A, 0xE0, 0x48, 0xE0, 0xC8, 0xE0, 0xAA, 0x1E}, {0, 0x48, 'a'}},
      {{0x45, 0xC5, 0xE0, 0x36, 0xE0, 0x47, 0xE0, 0xB6, 0x1E}, {0, 0x47, 'a'}},
      // Pause (E1 1D 45 E1 9D C5) is no left Ctrl and no Num Lock: keypad 8 still moves.
      {{0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5, 0x48, 0x1E}, {0, 0x48, 'a'}},
  };
  for (const Case& c : cases) {
    test::HeadlessSession s;
    for (std::uint8_t b : c.scans) s.machine.keyboard_scan(b);
    EXPECT_EQ(drain(s.machine.keyboard()), c.dos) << "first scan " << int(c.scans[0]);
  }
}

TEST(BiosKeyboard, KeepsTheFlagBytes) {
  test::HeadlessSession s;
  auto flags = [&](std::uint16_t off) { return pc::bios_data(off); };
  s.machine.keyboard_scan(0x2A);
  s.machine.keyboard_scan(0x36);
  EXPECT_EQ(flags(0x17) & 0x03, 0x03);
  s.machine.keyboard_scan(0xAA);
  EXPECT_EQ(flags(0x17) & 0x03, 0x01);
  s.machine.keyboard_scan(0xE0);
  s.machine.keyboard_scan(0x38);  // right Alt
  EXPECT_TRUE(flags(0x17) & 0x08);
  EXPECT_TRUE(flags(0x96) & 0x08);
  EXPECT_FALSE(flags(0x18) & 0x02);
  s.machine.keyboard_scan(0xE0);
  s.machine.keyboard_scan(0xB8);
  EXPECT_FALSE(flags(0x17) & 0x08);
  s.machine.keyboard_scan(0x1D);  // left Ctrl
  EXPECT_TRUE(flags(0x17) & 0x04);
  EXPECT_TRUE(flags(0x18) & 0x01);
}

TEST(BiosKeyboard, InsertTogglesOncePerPressAndIsHeldMeanwhile) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> scans;
    std::uint8_t b17_insert, b18_held;  // bit 7 of 0x17 and of 0x18 afterwards
    std::size_t keys;                   // Ins keys handed to DOS
  };
  const Case cases[] = {
      {"press", {0xE0, 0x52}, 0x80, 0x80, 1},
      {"press and release", {0xE0, 0x52, 0xE0, 0xD2}, 0x80, 0, 1},
      // Held down, the key repeats its make code: the state flips once, every repeat is a key.
      {"held with a repeat", {0xE0, 0x52, 0xE0, 0x52, 0xE0, 0xD2}, 0x80, 0, 2},
      {"pressed twice", {0xE0, 0x52, 0xE0, 0xD2, 0xE0, 0x52, 0xE0, 0xD2}, 0, 0, 2},
      {"keypad Ins", {0x52, 0xD2}, 0x80, 0, 1},
  };
  for (const Case& c : cases) {
    test::HeadlessSession s;
    for (std::uint8_t b : c.scans) s.machine.keyboard_scan(b);
    EXPECT_EQ(pc::bios_data(0x17) & 0x80, c.b17_insert) << c.what;
    EXPECT_EQ(pc::bios_data(0x18) & 0x80, c.b18_held) << c.what;
    std::vector<std::uint8_t> want;
    for (std::size_t i = 0; i < c.keys; ++i) want.insert(want.end(), {0, 0x52});
    EXPECT_EQ(drain(s.machine.keyboard()), want) << c.what;
  }
}

TEST(BiosKeyboard, FakeShiftsAndPauseLeaveTheFlagBytes) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> scans;
  };
  const Case cases[] = {
      {"fake left Shift", {0xE0, 0x2A}},
      {"fake right Shift", {0xE0, 0x36}},
      {"Pause", {0xE1, 0x1D, 0x45}},
      {"Pause, whole", {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}},
  };
  for (const Case& c : cases) {
    test::HeadlessSession s;
    std::uint8_t b17 = pc::bios_data(0x17), b18 = pc::bios_data(0x18);
    for (std::uint8_t b : c.scans) s.machine.keyboard_scan(b);
    EXPECT_EQ(pc::bios_data(0x17), b17) << c.what;
    EXPECT_EQ(pc::bios_data(0x18), b18) << c.what;
    EXPECT_FALSE(s.machine.keyboard().has_byte()) << c.what;
    // The byte after the sequence is an ordinary key again.
    s.machine.keyboard_scan(0x1E);
    EXPECT_EQ(drain(s.machine.keyboard()), (std::vector<std::uint8_t>{'a'})) << c.what;
  }
}

TEST(BiosKeyboard, HookedVectorGetsTheRawBytesAndDosNothing) {
  test::HeadlessSession s;
  static std::vector<std::uint8_t> seen;
  seen.clear();
  pc::InterruptHandler old = pc::get_vector(9);
  pc::set_vector(9, [] { seen.push_back(pc::inp(0x60)); });
  s.machine.keyboard_scan(0x1E);
  s.machine.keyboard_scan(0x9E);
  EXPECT_EQ(seen, (std::vector<std::uint8_t>{0x1E, 0x9E}));
  EXPECT_FALSE(s.machine.keyboard().has_byte());
  pc::set_vector(9, old);
  s.machine.keyboard_scan(0x1E);
  EXPECT_EQ(drain(s.machine.keyboard()), (std::vector<std::uint8_t>{'a'}));
}

}  // namespace
