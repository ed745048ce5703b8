/*
 * Checks how raw keyboard scan bytes become key events and console switches. One table of byte
 * sequences is fed to new readers, first whole and then cut in two at every point, so the state
 * kept between calls is tested too. A third test starts from usages, turns them into bytes with
 * scan_bytes and reads them back, and the last asks for the releases of keys still held. Results
 * are compared as text from describe, except in the round trip, which compares bytes.
 */
#include "hosts/vt/raw_keys.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "hosts/realtime/set1_keys.h"

namespace {

namespace hid = hosts::hid;
using hosts::realtime::KeyEvent;
using hosts::vt::RawKeys;

// The events as text: "+a" a press of usage a (in hex), "-a" its release, "*a" a repeat, each
// with "/m" and its modifier bits where any are set; "F2" a switch to console 2.
std::string describe(const hosts::vt::RawKeysResult& r) {
  std::ostringstream out;
  for (const KeyEvent& e : r.events) {
    out << (e.kind == KeyEvent::Kind::release ? '-' : e.repeat ? '*' : '+') << std::hex << e.usage;
    if (e.mods) out << '/' << int(e.mods);
    out << ' ';
  }
  // Hex output sticks to the stream after the loop, so without std::dec console 12 would read Fc.
  // No space follows the switch, while each event ends in one, hence the trailing blanks in the
  // expected texts.
  if (r.switch_to) out << 'F' << std::dec << r.switch_to;
  return out.str();
}

std::vector<std::uint8_t> bytes(std::initializer_list<int> b) { return {b.begin(), b.end()}; }

struct Case {
  std::vector<std::uint8_t> in;
  std::string out;
  const char* why;
};

const std::vector<Case>& cases() {
  static const std::vector<Case> c{
      {bytes({0x1E, 0x9E}), "+4 -4 ", "a"},
      {bytes({0xE0, 0x48, 0xE0, 0xC8}), "+52 -52 ", "Up, a grey key"},
      {bytes({0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}), "+48 -48 ", "Pause"},
      {bytes({0x1D, 0xE0, 0x46, 0xE0, 0xC6, 0x9D}), "+e0/2 +48/2 -48/2 -e0 ", "Ctrl+Pause, for a break"},
      {bytes({0xE0, 0x2A, 0xE0, 0x48, 0xE0, 0xC8, 0xE0, 0xAA}), "+52 -52 ", "the keyboard's fake shifts dropped"},
      {bytes({0x1E, 0x1E, 0x9E}), "+4 *4 -4 ", "a typematic repeat"},
      {bytes({0x3A, 0xBA, 0x1E}), "+39/10 -39/10 +4/10 ", "Caps Lock's state follows its presses"},
      {bytes({0x2A, 0x30, 0xB0, 0xAA}), "+e1/1 +5/1 -5/1 -e1 ", "Shift+B"},
      {bytes({0x38, 0x3C, 0xBC, 0xB8}), "+e2/4 -e2 F2", "Alt+F2 switches; the machine never sees F2"},
      {bytes({0x1D, 0x38, 0x3B, 0xBB, 0xB8, 0x9D}), "+e0/2 +e2/6 -e2/2 -e0 F1", "Ctrl+Alt+F1"},
      {bytes({0xE0, 0x38, 0x58, 0xD8, 0xE0, 0xB8}), "+e6/4 -e6 F12", "AltGr+F12"},
      {bytes({0x3C, 0xBC}), "+3b -3b ", "F2 alone is the program's"},
      {bytes({0x9E}), "", "a release never pressed (held before the run)"},
  };
  return c;
}

TEST(RawKeys, ScanBytesAsKeysByPlace) {
  for (const Case& c : cases()) {
    RawKeys keys;
    EXPECT_EQ(describe(keys.feed(c.in.data(), c.in.size())), c.out) << c.why;
  }
}

TEST(RawKeys, ASequenceCutAnywhereIsTheSame) {
  for (const Case& c : cases())
    for (std::size_t cut = 1; cut < c.in.size(); ++cut) {
      // A new reader for each cut, so that no held key carries over from the one before. A
      // one-byte case has no cut to try.
      RawKeys keys;
      hosts::vt::RawKeysResult whole = keys.feed(c.in.data(), cut);
      const hosts::vt::RawKeysResult rest = keys.feed(c.in.data() + cut, c.in.size() - cut);
      whole.events.insert(whole.events.end(), rest.events.begin(), rest.events.end());
      // The switch may come out of either half: for 38 3C BC B8 a cut after the first byte puts it
      // in rest, a later cut in whole, where a zero from rest must not wipe it.
      if (rest.switch_to) whole.switch_to = rest.switch_to;
      EXPECT_EQ(describe(whole), c.out) << c.why << ", cut after byte " << cut;
    }
}

TEST(RawKeys, EveryKeyTheWindowSendsIsReadBackAsItsPlace) {
  int sent = 0;  // presses and releases the window's table sends
  for (std::uint16_t usage = 1; usage < hid::usage_count; ++usage) {
    if (usage >= hid::key_f1 && usage <= hid::key_f12) continue;  // with Alt they switch; alone below
    for (bool pressed : {true, false}) {
      const hosts::realtime::ScanBytes s = hosts::realtime::scan_bytes(usage, pressed);
      if (s.count == 0) continue;
      ++sent;
      RawKeys keys;
      // A release without its press gives no event, so the press is fed first and its result
      // dropped.
      if (!pressed) {
        const hosts::realtime::ScanBytes down = hosts::realtime::scan_bytes(usage, true);
        keys.feed(down.bytes, down.count);
      }
      const hosts::vt::RawKeysResult r = keys.feed(s.bytes, s.count);
      // Stops the test on a wrong count, since events[0] is read below.
      ASSERT_EQ(r.events.size(), 1u) << "usage " << usage;
      // The place read back sends the same bytes (two places of a 102-key board share a code).
      const hosts::realtime::ScanBytes back = hosts::realtime::scan_bytes(r.events[0].usage, pressed);
      EXPECT_EQ(std::vector<std::uint8_t>(back.bytes, back.bytes + back.count),
                std::vector<std::uint8_t>(s.bytes, s.bytes + s.count))
          << "usage " << usage;
      EXPECT_EQ(r.events[0].kind == KeyEvent::Kind::press, pressed) << "usage " << usage;
    }
  }
  // Fails if the table sent nothing, as the loop would then have checked no key.
  EXPECT_GT(sent, 0);
}

TEST(RawKeys, WhatIsHeldIsReleasedForASwitchAway) {
  RawKeys keys;
  const auto in = bytes({0x2A, 0x1E, 0x38, 0x3C});  // Shift, a and Alt held, then F2 to switch
  EXPECT_EQ(describe(keys.feed(in.data(), in.size())), "+e1/1 +4/1 +e2/5 F2");
  hosts::vt::RawKeysResult released;
  // The releases come in usage order here, not press order (Shift went down before a), and each
  // carries the modifiers left after it: 5 is Shift and Alt, 4 is Alt alone, then none.
  released.events = keys.release_all();
  EXPECT_EQ(describe(released), "-4/5 -e1/4 -e2 ") << "F2's press was kept: so is its release";
  EXPECT_EQ(keys.mods(), hosts::realtime::mod_none);
}

}  // namespace
