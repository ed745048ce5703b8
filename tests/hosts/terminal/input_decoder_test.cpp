/*
 * These tests push raw terminal bytes through an InputDecoder and compare the DOS key bytes it
 * appends to the caller's vector. Time is a number in microseconds handed to feed() and expire(),
 * so no test sleeps and each timeout can be met to the microsecond. The order is to feed bytes,
 * then expire at a later time so that whatever the decoder still holds settles as a key or is
 * dropped. One key table serves three tests, read whole, cut in two and run together; the later
 * tests build their own inputs for timeouts, unknown sequences, paste, broken UTF-8, terminal
 * answers and endless noise. Answers leave by take_answers() and take_status_reports(), apart from
 * the keys.
 */
#include "hosts/terminal/input_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include <string>
#include <vector>

namespace {

using hosts::terminal::InputDecoder;
using Bytes = std::vector<std::uint8_t>;

// One row of the key table. The first two fields serve only to name the row when a check fails.
struct Case {
  const char* terminal;
  const char* key;
  // A std::string and not a char pointer, because Ctrl+Space is a single zero byte, which a C
  // string would take for its end.
  std::string input;
  // The bytes a DOS program would read: one for a plain key, a zero and a scan code for an
  // extended one, and none at all where the key has no DOS form, as with the euro sign.
  Bytes dos;
};

// DOS hands out an extended key as two bytes, the first of them zero, so ext(0x48), the Up arrow,
// is {0, 0x48}.
Bytes ext(std::uint8_t scan) { return {0, scan}; }

// Every key the programs read, in the forms the common terminals send it.
const std::vector<Case>& key_cases() {
  // The number after the semicolon in the xterm forms is 1 plus 1 for Shift, 2 for Alt and 4 for
  // Ctrl: "\x1b[1;6D" has 6 = 1 + 1 + 4, Ctrl+Shift+Left, and gives the Ctrl code 0x73. rxvt says
  // the same with the last byte: $ for Shift, ^ for Ctrl, @ for both. Some literals are split
  // after "\x1b" because a hex escape takes in every hex digit that follows, so an "a" or "1"
  // written right behind it would become part of the escape.
  static const std::vector<Case> cases = {
      // Plain keys (every terminal).
      {"any", "Enter", "\r", {13}},
      {"any", "Tab", "\t", {9}},
      {"any", "Space", " ", {32}},
      {"any", "Backspace (DEL)", "\x7f", {8}},
      {"any", "Backspace (BS)", "\x08", {8}},
      {"any", "letter", "q", {'q'}},
      {"any", "capital", "Q", {'Q'}},
      {"any", "digit", "7", {'7'}},
      {"any", "Ctrl+A", "\x01", {1}},
      {"any", "Ctrl-C", "\x03", {3}},
      {"any", "Ctrl+Z", "\x1a", {0x1A}},
      {"any", "Ctrl+Enter", "\n", {10}},
      {"any", "Ctrl+Space", std::string(1, '\0'), ext(0x03)},
      {"any", "typed ą", "ą", {0xA5}},
      {"any", "typed Ż", "Ż", {0xBD}},
      {"any", "typed ó", "ó", {0xA2}},
      {"any", "typed €, not in code page 852", "€", {}},
      // xterm (and tmux, which sends the xterm forms).
      {"xterm", "Up", "\x1b[A", ext(0x48)},
      {"xterm", "Down", "\x1b[B", ext(0x50)},
      {"xterm", "Right", "\x1b[C", ext(0x4D)},
      {"xterm", "Left", "\x1b[D", ext(0x4B)},
      {"xterm", "Up (application cursor)", "\x1bOA", ext(0x48)},
      {"xterm", "Left (application cursor)", "\x1bOD", ext(0x4B)},
      {"xterm", "Shift+Up", "\x1b[1;2A", ext(0x48)},
      {"xterm", "Ctrl+Up", "\x1b[1;5A", ext(0x8D)},
      {"xterm", "Ctrl+Down", "\x1b[1;5B", ext(0x91)},
      {"xterm", "Ctrl+Right", "\x1b[1;5C", ext(0x74)},
      {"xterm", "Ctrl+Left", "\x1b[1;5D", ext(0x73)},
      {"xterm", "Alt+Up", "\x1b[1;3A", ext(0x98)},
      {"xterm", "Alt+Down", "\x1b[1;3B", ext(0xA0)},
      {"xterm", "Alt+Right", "\x1b[1;3C", ext(0x9D)},
      {"xterm", "Alt+Left", "\x1b[1;3D", ext(0x9B)},
      {"xterm", "Ctrl+Shift+Left", "\x1b[1;6D", ext(0x73)},
      {"xterm", "Home", "\x1b[H", ext(0x47)},
      {"xterm", "End", "\x1b[F", ext(0x4F)},
      {"xterm", "Home (application)", "\x1bOH", ext(0x47)},
      {"xterm", "End (application)", "\x1bOF", ext(0x4F)},
      {"xterm", "Ctrl+Home", "\x1b[1;5H", ext(0x77)},
      {"xterm", "Ctrl+End", "\x1b[1;5F", ext(0x75)},
      {"xterm", "Alt+Home", "\x1b[1;3H", ext(0x97)},
      {"xterm", "Alt+End", "\x1b[1;3F", ext(0x9F)},
      {"xterm", "Ins", "\x1b[2~", ext(0x52)},
      {"xterm", "Del", "\x1b[3~", ext(0x53)},
      {"xterm", "PgUp", "\x1b[5~", ext(0x49)},
      {"xterm", "PgDn", "\x1b[6~", ext(0x51)},
      {"xterm", "Ctrl+Ins", "\x1b[2;5~", ext(0x92)},
      {"xterm", "Ctrl+Del", "\x1b[3;5~", ext(0x93)},
      {"xterm", "Ctrl+PgUp", "\x1b[5;5~", ext(0x84)},
      {"xterm", "Ctrl+PgDn", "\x1b[6;5~", ext(0x76)},
      {"xterm", "Alt+Ins", "\x1b[2;3~", ext(0xA2)},
      {"xterm", "Alt+Del", "\x1b[3;3~", ext(0xA3)},
      {"xterm", "Alt+PgUp", "\x1b[5;3~", ext(0x99)},
      {"xterm", "Alt+PgDn", "\x1b[6;3~", ext(0xA1)},
      {"xterm", "F1", "\x1bOP", ext(0x3B)},
      {"xterm", "F2", "\x1bOQ", ext(0x3C)},
      {"xterm", "F3", "\x1bOR", ext(0x3D)},
      {"xterm", "F4", "\x1bOS", ext(0x3E)},
      {"xterm", "F5", "\x1b[15~", ext(0x3F)},
      {"xterm", "F6", "\x1b[17~", ext(0x40)},
      {"xterm", "F7", "\x1b[18~", ext(0x41)},
      {"xterm", "F8", "\x1b[19~", ext(0x42)},
      {"xterm", "F9", "\x1b[20~", ext(0x43)},
      {"xterm", "F10", "\x1b[21~", ext(0x44)},
      {"xterm", "F11", "\x1b[23~", ext(0x85)},
      {"xterm", "F12", "\x1b[24~", ext(0x86)},
      {"xterm", "Shift+F1", "\x1b[1;2P", ext(0x54)},
      {"xterm", "Shift+F4", "\x1b[1;2S", ext(0x57)},
      {"xterm", "Shift+F5", "\x1b[15;2~", ext(0x58)},
      {"xterm", "Shift+F10", "\x1b[21;2~", ext(0x5D)},
      {"xterm", "Shift+F11", "\x1b[23;2~", ext(0x87)},
      {"xterm", "Shift+F12", "\x1b[24;2~", ext(0x88)},
      {"xterm", "Ctrl+F1", "\x1b[1;5P", ext(0x5E)},
      {"xterm", "Ctrl+F5", "\x1b[15;5~", ext(0x62)},
      {"xterm", "Ctrl+F10", "\x1b[21;5~", ext(0x67)},
      {"xterm", "Ctrl+F11", "\x1b[23;5~", ext(0x89)},
      {"xterm", "Ctrl+F12", "\x1b[24;5~", ext(0x8A)},
      {"xterm", "Alt+F1", "\x1b[1;3P", ext(0x68)},
      {"xterm", "Alt+F5", "\x1b[15;3~", ext(0x6C)},
      {"xterm", "Alt+F10", "\x1b[21;3~", ext(0x71)},
      {"xterm", "Alt+F11", "\x1b[23;3~", ext(0x8B)},
      {"xterm", "Alt+F12", "\x1b[24;3~", ext(0x8C)},
      {"xterm", "Shift+Tab", "\x1b[Z", ext(0x0F)},
      {"xterm", "Alt+q", "\x1bq", ext(0x10)},
      {"xterm", "Alt+p", "\x1bp", ext(0x19)},
      {"xterm", "Alt+a",
       "\x1b"
       "a",
       ext(0x1E)},
      {"xterm", "Alt+l", "\x1bl", ext(0x26)},
      {"xterm", "Alt+z", "\x1bz", ext(0x2C)},
      {"xterm", "Alt+m", "\x1bm", ext(0x32)},
      {"xterm", "Alt+Shift+X", "\x1bX", ext(0x2D)},
      {"xterm", "Alt+1",
       "\x1b"
       "1",
       ext(0x78)},
      {"xterm", "Alt+0",
       "\x1b"
       "0",
       ext(0x81)},
      {"xterm", "Alt+-", "\x1b-", ext(0x82)},
      {"xterm", "Alt+=", "\x1b=", ext(0x83)},
      {"xterm", "Alt+Enter", "\x1b\r", ext(0x1C)},
      {"xterm", "Alt+Backspace", "\x1b\x7f", ext(0x0E)},
      {"xterm", "Alt+Tab", "\x1b\t", ext(0xA5)},
      {"xterm", "Ctrl+Alt+a, the Alt code", "\x1b\x01", ext(0x1E)},
      {"xterm", "Alt+ą, no DOS code", "\x1bą", {}},
      {"xterm", "modifyOtherKeys Ctrl+Enter", "\x1b[27;5;13~", {10}},
      {"xterm", "modifyOtherKeys Ctrl+Tab", "\x1b[27;5;9~", ext(0x94)},
      {"xterm", "modifyOtherKeys Shift+Tab", "\x1b[27;2;9~", ext(0x0F)},
      {"xterm", "modifyOtherKeys Alt+a", "\x1b[27;3;97~", ext(0x1E)},
      {"xterm", "modifyOtherKeys Ctrl+Backspace", "\x1b[27;5;127~", {127}},
      {"xterm", "keypad Enter (application)", "\x1bOM", {13}},
      {"xterm", "keypad 5 (application)", "\x1bOu", {'5'}},
      {"xterm", "keypad + (application)", "\x1bOk", {'+'}},
      // rxvt.
      {"rxvt", "F1", "\x1b[11~", ext(0x3B)},
      {"rxvt", "F2", "\x1b[12~", ext(0x3C)},
      {"rxvt", "F3", "\x1b[13~", ext(0x3D)},
      {"rxvt", "F4", "\x1b[14~", ext(0x3E)},
      {"rxvt", "Shift+F3", "\x1b[25~", ext(0x56)},
      {"rxvt", "Shift+F4", "\x1b[26~", ext(0x57)},
      {"rxvt", "Shift+F5", "\x1b[28~", ext(0x58)},
      {"rxvt", "Shift+F6", "\x1b[29~", ext(0x59)},
      {"rxvt", "Shift+F7", "\x1b[31~", ext(0x5A)},
      {"rxvt", "Shift+F8", "\x1b[32~", ext(0x5B)},
      {"rxvt", "Shift+F9", "\x1b[33~", ext(0x5C)},
      {"rxvt", "Shift+F10", "\x1b[34~", ext(0x5D)},
      {"rxvt", "Shift+F11", "\x1b[23$", ext(0x87)},
      {"rxvt", "Shift+F12", "\x1b[24$", ext(0x88)},
      {"rxvt", "Ctrl+F1", "\x1b[11^", ext(0x5E)},
      {"rxvt", "Ctrl+F10", "\x1b[21^", ext(0x67)},
      {"rxvt", "Ctrl+F12", "\x1b[24^", ext(0x8A)},
      {"rxvt", "Alt+F1", "\x1b\x1b[11~", ext(0x68)},
      {"rxvt", "Alt+F12", "\x1b\x1b[24~", ext(0x8C)},
      {"rxvt", "Home", "\x1b[7~", ext(0x47)},
      {"rxvt", "End", "\x1b[8~", ext(0x4F)},
      {"rxvt", "Ctrl+Home", "\x1b[7^", ext(0x77)},
      {"rxvt", "Ctrl+End", "\x1b[8^", ext(0x75)},
      {"rxvt", "Shift+Home", "\x1b[7$", ext(0x47)},
      {"rxvt", "Ctrl+PgUp", "\x1b[5^", ext(0x84)},
      {"rxvt", "Ctrl+PgDn", "\x1b[6^", ext(0x76)},
      {"rxvt", "Ctrl+Ins", "\x1b[2^", ext(0x92)},
      {"rxvt", "Ctrl+Del", "\x1b[3^", ext(0x93)},
      {"rxvt", "Ctrl+Shift+Del", "\x1b[3@", ext(0x93)},
      {"rxvt", "Shift+Ins", "\x1b[2$", ext(0x52)},
      {"rxvt", "Shift+Up", "\x1b[a", ext(0x48)},
      {"rxvt", "Shift+Left", "\x1b[d", ext(0x4B)},
      {"rxvt", "Ctrl+Up", "\x1bOa", ext(0x8D)},
      {"rxvt", "Ctrl+Down", "\x1bOb", ext(0x91)},
      {"rxvt", "Ctrl+Right", "\x1bOc", ext(0x74)},
      {"rxvt", "Ctrl+Left", "\x1bOd", ext(0x73)},
      {"rxvt", "Alt+Up", "\x1b\x1b[A", ext(0x98)},
      {"rxvt", "Alt+Right", "\x1b\x1b[C", ext(0x9D)},
      {"rxvt", "Alt+PgDn", "\x1b\x1b[6~", ext(0xA1)},
      {"rxvt", "Alt+Del", "\x1b\x1b[3~", ext(0xA3)},
      // PuTTY in its default ESC [n~ mode.
      {"PuTTY", "F1", "\x1b[11~", ext(0x3B)},
      {"PuTTY", "F4", "\x1b[14~", ext(0x3E)},
      {"PuTTY", "F5", "\x1b[15~", ext(0x3F)},
      {"PuTTY", "F12", "\x1b[24~", ext(0x86)},
      {"PuTTY", "Home", "\x1b[1~", ext(0x47)},
      {"PuTTY", "End", "\x1b[4~", ext(0x4F)},
      {"PuTTY", "Shift+F3", "\x1b[25~", ext(0x56)},
      {"PuTTY", "Shift+F10", "\x1b[34~", ext(0x5D)},
      {"PuTTY", "Alt+F4", "\x1b\x1b[14~", ext(0x6B)},
      {"PuTTY", "Alt+Up", "\x1b\x1bOA", ext(0x98)},
      {"PuTTY", "Alt+x", "\x1bx", ext(0x2D)},
      // The Linux console.
      {"linux", "F1", "\x1b[[A", ext(0x3B)},
      {"linux", "F2", "\x1b[[B", ext(0x3C)},
      {"linux", "F3", "\x1b[[C", ext(0x3D)},
      {"linux", "F4", "\x1b[[D", ext(0x3E)},
      {"linux", "F5", "\x1b[[E", ext(0x3F)},
      {"linux", "F6", "\x1b[17~", ext(0x40)},
      {"linux", "F10", "\x1b[21~", ext(0x44)},
      {"linux", "F11", "\x1b[23~", ext(0x85)},
      {"linux", "Home", "\x1b[1~", ext(0x47)},
      {"linux", "End", "\x1b[4~", ext(0x4F)},
      {"linux", "Ins", "\x1b[2~", ext(0x52)},
      {"linux", "Del", "\x1b[3~", ext(0x53)},
      {"linux", "PgUp", "\x1b[5~", ext(0x49)},
      {"linux", "Shift+F3", "\x1b[25~", ext(0x56)},
      {"linux", "Shift+F8", "\x1b[32~", ext(0x5B)},
      {"linux", "Alt+F1", "\x1b\x1b[[A", ext(0x68)},
      {"linux", "Alt+k", "\x1bk", ext(0x25)},
      // tmux (its own xterm forms, and extended keys in both of its formats).
      {"tmux", "Up", "\x1b[A", ext(0x48)},
      {"tmux", "Up (application cursor)", "\x1bOA", ext(0x48)},
      {"tmux", "Ctrl+Up", "\x1b[1;5A", ext(0x8D)},
      {"tmux", "Alt+Left", "\x1b[1;3D", ext(0x9B)},
      {"tmux", "Home", "\x1b[1~", ext(0x47)},
      {"tmux", "End", "\x1b[4~", ext(0x4F)},
      {"tmux", "F1", "\x1bOP", ext(0x3B)},
      {"tmux", "Ctrl+F1", "\x1b[1;5P", ext(0x5E)},
      {"tmux", "F12", "\x1b[24~", ext(0x86)},
      {"tmux", "Shift+Tab", "\x1b[Z", ext(0x0F)},
      {"tmux", "Alt+a",
       "\x1b"
       "a",
       ext(0x1E)},
      {"tmux", "extended Ctrl+Tab (CSI u)", "\x1b[9;5u", ext(0x94)},
      {"tmux", "extended Ctrl+Tab (modifyOtherKeys)", "\x1b[27;5;9~", ext(0x94)},
      {"tmux", "extended Alt+Enter (CSI u)", "\x1b[13;3u", ext(0x1C)},
      {"tmux", "extended Ctrl+a (CSI u)", "\x1b[97;5u", {1}},
      {"tmux", "extended Esc (CSI u)", "\x1b[27u", {27}},
      // A Polish capital reported with its Shift (AltGr+Shift+Z on a Polish layout) is the letter.
      {"tmux", "extended Shift+Ż (CSI u)", "\x1b[379;2u", {0xBD}},
      {"xterm", "modifyOtherKeys Shift+Ż", "\x1b[27;2;379~", {0xBD}},
      {"xterm", "modifyOtherKeys ą", "\x1b[27;1;261~", {0xA5}},
  };
  return cases;
}

// Gives the decoder everything in one read with no answers expected, then lets the waits run out.
// Without the expire() a lone Esc, or a sequence opener with nothing behind it, would still be
// held and the result would lack its key.
Bytes decode_whole(const std::string& input) {
  InputDecoder d;
  Bytes out;
  d.feed(input, 0, out);
  // One second after the bytes came has to lie beyond both the lone-Esc wait and the wait of a cut
  // sequence.
  d.expire(1000000, out);
  return out;
}

// The same bytes cut in two at `at`, the second part a millisecond later.
Bytes decode_split(const std::string& input, std::size_t at) {
  // The decoder has to carry its state from one feed() to the next: the two pieces must give
  // exactly what decode_whole gives for the joined bytes.
  InputDecoder d;
  Bytes out;
  d.feed(input.substr(0, at), 0, out);
  d.expire(999, out);  // a poll that wakes in between settles nothing yet
  d.feed(input.substr(at), 1000, out);
  // The second piece restarts the wait at 1000, so the final look is put far behind that.
  d.expire(2000000, out);
  return out;
}

TEST(InputDecoder, EveryKeyInEveryTerminalsForm) {
  for (const Case& c : key_cases()) EXPECT_EQ(decode_whole(c.input), c.dos) << c.terminal << " " << c.key;
}

// Cuts start after byte 1 and stop before the last byte, so neither piece is empty: "\x1b[A" is
// cut twice, a one-byte key not at all. Letters such as ą are two bytes in UTF-8 and so are cut in
// the middle of the character.
TEST(InputDecoder, EveryKeyAtEverySplitPointAcrossReads) {
  for (const Case& c : key_cases())
    for (std::size_t at = 1; at < c.input.size(); ++at)
      EXPECT_EQ(decode_split(c.input, at), c.dos) << c.terminal << " " << c.key << " cut after byte " << at;
}

// No wait runs out between the rows here, so each row has to be complete by its own bytes. A row
// that needs a timeout to settle, such as a bare Esc or Alt+[, would join with the row after it
// and break this test.
TEST(InputDecoder, KeysInARowComeOutInOrder) {
  std::string all;
  Bytes expected;
  for (const Case& c : key_cases()) {
    all += c.input;
    expected.insert(expected.end(), c.dos.begin(), c.dos.end());
  }
  EXPECT_EQ(decode_whole(all), expected);
  // And read a few bytes at a time, as a slow connection delivers them.
  InputDecoder d;
  Bytes out;
  // The byte index doubles as the time, so reads come 3 microseconds apart and no wait can pass
  // between them. Three bytes at a time cut the sequences at changing places, and a read may hold
  // the end of one key and the start of the next.
  for (std::size_t i = 0; i < all.size(); i += 3) d.feed(all.substr(i, 3), i, out);
  d.expire(1u << 30, out);
  EXPECT_EQ(out, expected);
}

TEST(InputDecoder, LoneEscIsTheEscKeyAfterItsTimeout) {
  InputDecoder d;
  Bytes out;
  // Fed at 1000 and not at 0, so that the deadline below shows the wait counted from the time the
  // byte came.
  d.feed("\x1b", 1000, out);
  EXPECT_TRUE(out.empty());
  ASSERT_TRUE(d.deadline().has_value());
  EXPECT_EQ(*d.deadline(), 1000 + InputDecoder::esc_timeout_us);
  // The limit is inclusive: one microsecond before the deadline the Esc is still held, at the
  // deadline it becomes the key. A host that sleeps until deadline() therefore finds the key ready
  // when it wakes.
  d.expire(1000 + InputDecoder::esc_timeout_us - 1, out);
  EXPECT_TRUE(out.empty());
  d.expire(1000 + InputDecoder::esc_timeout_us, out);
  EXPECT_EQ(out, Bytes{27});
  // Once nothing is held there is no deadline, so the host has nothing to wake for.
  EXPECT_FALSE(d.deadline().has_value());
}

// No expire() runs between the two reads, so feed() itself must settle the overdue Esc before it
// looks at the new byte. Otherwise a late "x" would come out as Alt+x, {0, 0x2D}.
TEST(InputDecoder, EscThenALateKeyIsTwoKeysNotAlt) {
  InputDecoder d;
  Bytes out;
  d.feed("\x1b", 0, out);
  d.feed("x", InputDecoder::esc_timeout_us + 5000, out);
  EXPECT_EQ(out, (Bytes{27, 'x'}));
}

TEST(InputDecoder, DoubleEscIsTwoEscKeys) {
  EXPECT_EQ(decode_whole("\x1b\x1b"), (Bytes{27, 27}));
  // The first Esc stands alone and the second goes with the q: 27, then Alt+q as 0, 0x10. It is
  // not Alt twice over, though Esc Esc before a whole sequence, as in "\x1b\x1b[A", is one key,
  // Alt+Up.
  EXPECT_EQ(decode_whole("\x1b\x1bq"), (Bytes{27, 0, 0x10}));
}

// Esc Esc could still become Alt+Esc or Alt with a sequence, but a person pressed Esc twice: it
// settles after the lone-Esc time, not the long wait of a cut sequence.
TEST(InputDecoder, DoubleEscSettlesAfterTheShortTimeout) {
  InputDecoder d;
  Bytes out;
  d.feed("\x1b\x1b", 1000, out);
  EXPECT_TRUE(out.empty());
  ASSERT_TRUE(d.deadline().has_value());
  EXPECT_EQ(*d.deadline(), 1000 + InputDecoder::esc_timeout_us);
  d.expire(1000 + InputDecoder::esc_timeout_us - 1, out);
  EXPECT_TRUE(out.empty());
  d.expire(1000 + InputDecoder::esc_timeout_us, out);
  // Both keys come out of the one expire() call; the second Esc does not start a wait of its own.
  EXPECT_EQ(out, (Bytes{27, 27}));
  EXPECT_FALSE(d.deadline().has_value());
}

TEST(InputDecoder, ACutSequenceWaitsForItsRest) {
  InputDecoder d;
  Bytes out;
  d.feed("\x1b[1;5", 0, out);
  ASSERT_TRUE(d.deadline().has_value());
  // The bytes came at time 0, so the deadline is the wait itself. Three bytes after the Esc
  // already show that this is no lone Esc key, hence the longer of the two waits.
  EXPECT_EQ(*d.deadline(), InputDecoder::partial_timeout_us);
  d.expire(InputDecoder::esc_timeout_us * 4, out);  // well past the lone-Esc time: still waiting
  EXPECT_TRUE(out.empty());
  // The final byte comes 200 ms in, which must be less than partial_timeout_us. The pieces join to
  // "\x1b[1;5A", Ctrl+Up.
  d.feed("A", 200000, out);
  EXPECT_EQ(out, ext(0x8D));
}

// A held Esc turns into a key when its wait ends, but a begun sequence does not: neither the Esc
// nor the "[1;5" behind it may reach the program as typing.
TEST(InputDecoder, ASequenceCutForGoodIsDroppedNotTyped) {
  InputDecoder d;
  Bytes out;
  d.feed("\x1b[1;5", 0, out);
  d.expire(InputDecoder::partial_timeout_us, out);
  EXPECT_TRUE(out.empty());
  EXPECT_FALSE(d.deadline().has_value());
}

TEST(InputDecoder, UnknownSequencesAreDroppedWhole) {
  struct Unknown {
    const char* what;
    std::string input;
  };
  // Each row has its own trap. In "\x1b[1 q" the space belongs to the sequence and q ends it. In
  // "\x1b[97;5:3u" the 3 after the colon marks a key let go, which must not type the key a second
  // time. In "\x1b[[Z" the second bracket does not end the sequence: the Linux console puts one
  // more letter after it.
  const Unknown unknown[] = {
      {"unknown number", "\x1b[99~"},
      {"unknown final", "\x1b[1;5X"},
      {"device attributes report", "\x1b[?1;2c"},
      {"focus in", "\x1b[I"},
      {"focus out", "\x1b[O"},
      {"cursor position report", "\x1b[12;40R"},
      {"intermediate byte", "\x1b[1 q"},
      {"keypad 5 without Num Lock", "\x1b[E"},
      {"unknown SS3", "\x1bOZ"},
      {"CSI u release", "\x1b[97;5:3u"},
      {"stray paste end", "\x1b[201~"},
      {"Linux console unknown", "\x1b[[Z"},
  };
  for (const Unknown& u : unknown) {
    EXPECT_EQ(decode_whole(u.input), Bytes{}) << u.what;
    // The k shows that the decoder found the exact end. Stopping too early would type the rest,
    // such as the ~ of "\x1b[99~"; stopping too late would swallow the k.
    EXPECT_EQ(decode_whole(u.input + "k"), Bytes{'k'}) << u.what << ", then a key";
    // The cuts stay inside the sequence, so it is always the unknown part that is spread over two
    // reads.
    for (std::size_t at = 1; at < u.input.size(); ++at)
      EXPECT_EQ(decode_split(u.input + "k", at), Bytes{'k'}) << u.what << " cut after byte " << at;
  }
}

// Esc with [ or O opens a longer sequence, so these are known to be Alt keys only when the wait
// has run out. The letter O then has a DOS code, 0x18, whatever its case; [ and ; have none and
// leave nothing.
TEST(InputDecoder, AltWithASignThatHasNoDosCodeIsDropped) {
  EXPECT_EQ(decode_whole("\x1b["), Bytes{});  // Alt+[ (what follows within the wait would make it a sequence)
  EXPECT_EQ(decode_whole("\x1b;"), Bytes{});
  EXPECT_EQ(decode_whole("\x1bO"), ext(0x18));  // Alt+Shift+O, once nothing follows
}

TEST(InputDecoder, ABrokenSequenceGivesWayToTheByteThatBrokeIt) {
  // A control byte cannot stand in a sequence, so "\x1b[12" is dropped and the 3 is kept as
  // Ctrl-C. Swallowing it would lose the user's break.
  EXPECT_EQ(decode_whole("\x1b[12\x03"), Bytes{3});
  // A new Esc starts over: the unfinished "\x1b[1" goes, and the whole "\x1b[B" after it is the
  // Down arrow.
  EXPECT_EQ(decode_whole("\x1b[1\x1b[B"), ext(0x50));
}

TEST(InputDecoder, BracketedPasteArrivesAsTypedKeys) {
  // Inside a paste both "\r\n" and a bare "\n" become one Enter, 13, while outside it "\n" is
  // Ctrl+Enter, 10. The Esc within the pasted text is dropped and "[A!" is typed as plain
  // characters, so pasted text cannot press an arrow key. The q behind the end marker shows that
  // paste mode is over.
  const std::string paste = "\x1b[200~Ala\tma\r\nkota\nż\x1b[A!\x1b[201~q";
  const Bytes expected = {'A', 'l', 'a', 9, 'm', 'a', 13, 'k', 'o', 't', 'a', 13, 0xBE, '[', 'A', '!', 'q'};
  EXPECT_EQ(decode_whole(paste), expected);
  // Some cuts fall inside the markers, inside the two bytes of ż and between "\r" and "\n". The
  // last needs the decoder to remember the "\r" across reads, or the line would end twice.
  for (std::size_t at = 1; at < paste.size(); ++at)
    EXPECT_EQ(decode_split(paste, at), expected) << "cut after byte " << at;
}

TEST(InputDecoder, InvalidUtf8IsDropped) {
  // 0x80 is a continuation byte with no lead before it; it goes alone and the x after it stays.
  EXPECT_EQ(decode_whole("\x80x"), Bytes{'x'});
  // 0xC4 promises one more byte, but x is not a continuation. Only the lead byte is dropped, and
  // the x is looked at afresh.
  EXPECT_EQ(decode_whole("\xC4x"), Bytes{'x'});  // a lead byte without its continuation
  // 0xFF does not occur in UTF-8 at all, so there is nothing to wait for.
  EXPECT_EQ(decode_whole("\xFFx"), Bytes{'x'});
  EXPECT_EQ(decode_whole("\xC4"), Bytes{});  // cut at the end, for good
}

TEST(InputDecoder, StatusReportsAreCountedNotTypedAndAnEscJustBeforeOneIsTheEscKey) {
  // The third row is the exception to Esc Esc with a sequence meaning Alt: "\x1b\x1b[A" is Alt+Up,
  // but a status report is no key that Alt could go with, so the first Esc must be a key of its
  // own.
  const struct {
    const char* input;
    Bytes keys;
    int reports;
  } cases[] = {
      {"\x1b[0n", {}, 1},
      {"a\x1b[0nb\x1b[0n", {'a', 'b'}, 2},
      {"\x1b\x1b[0n", {27}, 1},     // the Esc key, then the answer to a frame
      {"\x1b[3n\x1b[0;1n", {}, 0},  // other reports: no key and not counted
  };
  for (const auto& c : cases) {
    // The cuts run from 0 to the full length, so the first or the last read is empty; an empty
    // feed() must change nothing.
    for (std::size_t at = 0; at <= std::strlen(c.input); ++at) {
      InputDecoder d;
      Bytes out;
      const std::string input = c.input;
      d.feed(input.substr(0, at), 0, out);
      d.feed(input.substr(at), 1000, out);
      d.expire(1000 + InputDecoder::partial_timeout_us, out);
      EXPECT_EQ(out, c.keys) << c.input << " cut at " << at;
      // Taking the count also clears it, so the second call gives 0 and a host that asks after
      // each read counts no report twice.
      EXPECT_EQ(d.take_status_reports(), c.reports) << c.input << " cut at " << at;
      EXPECT_EQ(d.take_status_reports(), 0);
    }
  }
}

TEST(InputDecoder, LateStringAnswersAreDroppedWholeAndAnUnendedOneIsAltWithItsKey) {
  // expect_answers() is not called here: an answer that comes after the host has stopped waiting
  // must still not be typed. Each input has a letter behind the string's end, which must be the
  // next key.
  const struct {
    const char* input;
    Bytes keys;
  } cases[] = {
      {"\x1b_Gi=31;OK\x1b\\x", {'x'}},                 // kitty's answer to its graphics query
      {"a\x1bP1$r0;48:2::1:2:3m\x1b\\b", {'a', 'b'}},  // DECRQSS
      {"\x1b]11;rgb:0000/0000/0000\ac", {'c'}},        // an OSC colour report ended by BEL
  };
  for (const auto& c : cases) {
    for (std::size_t at = 0; at <= std::strlen(c.input); ++at) {
      InputDecoder d;
      Bytes out;
      const std::string input = c.input;
      d.feed(input.substr(0, at), 0, out);
      d.feed(input.substr(at), 1000, out);
      d.expire(1000 + InputDecoder::partial_timeout_us, out);
      EXPECT_EQ(out, c.keys) << c.input << " cut at " << at;
    }
  }
  // Alt+Shift+P typed: nothing ends it, so once it has settled it is Alt+P.
  InputDecoder d;
  // "\x1bP" is also how a DCS string begins, so nothing may come out before the wait is over.
  Bytes out, alt_p;
  d.feed("\x1bP", 0, out);
  EXPECT_TRUE(out.empty());
  d.expire(InputDecoder::partial_timeout_us, out);
  InputDecoder e;
  // A small p opens nothing, so Alt+p is there at once, without expire(), and serves as the value
  // to compare with.
  e.feed("\x1bp", 0, alt_p);
  // Two empty results would be equal as well, so the comparison below proves something only when
  // there is a key.
  EXPECT_FALSE(out.empty());
  EXPECT_EQ(out, alt_p) << "Alt with the key, as Alt+p";
}

// The terminal's answers, as terminals gave them to the start-up question and the pacing's
// status requests: each taken whole for the host and never a key, whenever it comes and in
// whatever pieces, the link pausing 30 ms between them.
const struct {
  const char* what;
  // Each must be complete, with its own ending, as the test adds a key right behind it. "\x1b[0n"
  // does not belong here: it is counted as a status report, and the test expects that count to
  // stay 0.
  std::string answer;
} answers[] = {
    {"device attributes (xterm)", "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c"},
    {"device attributes (tmux)", "\x1b[?1;2c"},
    {"secondary device attributes", "\x1b[>41;379;0c"},
    {"device attributes without the private marker", "\x1b[62;22c"},
    {"XTSMGRAPHICS", "\x1b[?1;0;1024S"},
    {"cell size", "\x1b[6;18;9t"},
    {"text area size", "\x1b[4;594;999t"},
    {"a status report other than 0", "\x1b[3n"},
    {"a mode report", "\x1b[?2026;2$y"},
    {"DECRQSS", "\x1bP1$r0;48:2::1:2:3m\x1b\\"},
    {"kitty's graphics answer", "\x1b_Gi=31;OK\x1b\\"},
    {"an OSC ended by BEL", "\x1b]11;rgb:0000/0000/0000\a"},
};

// This has to stay below partial_timeout_us, or the decoder would give up on an answer between two
// of its pieces.
constexpr std::uint64_t link_pause_us = 30000;

TEST(InputDecoder, AnswersAreTakenWholeNeverKeysInAnyPieces) {
  for (const auto& a : answers) {
    const std::string input = a.answer + "k";
    // Cut in two at every byte, then byte by byte, the link pausing between the pieces.
    std::vector<std::vector<std::string>> deliveries;
    // The last cut falls between the answer and the k, so there the key comes in a read of its
    // own.
    for (std::size_t at = 1; at < input.size(); ++at) deliveries.push_back({input.substr(0, at), input.substr(at)});
    std::vector<std::string> bytes;
    for (char c : input) bytes.emplace_back(1, c);
    deliveries.push_back(bytes);
    for (const auto& pieces : deliveries) {
      InputDecoder d;
      // Set before the first byte, because a piece may end right after the Esc, and that Esc must
      // then wait as long as a cut sequence does.
      d.expect_answers(true);
      Bytes out;
      std::uint64_t now = 0;
      for (const std::string& piece : pieces) {
        // This look comes before the next piece is fed, at the moment when an impatient decoder
        // would turn the held start of an answer into keys.
        d.expire(now, out);  // the host looks whenever it wakes
        d.feed(piece, now, out);
        now += link_pause_us;
      }
      d.expire(now + InputDecoder::partial_timeout_us, out);
      EXPECT_EQ(out, Bytes{'k'}) << a.what << " in " << pieces.size() << " pieces, the first " << pieces[0].size();
      // The host gets the answer byte for byte, with its ending and without the k, however it was
      // cut.
      EXPECT_EQ(d.take_answers(), a.answer) << a.what << " in " << pieces.size() << " pieces";
      EXPECT_EQ(d.take_status_reports(), 0);
    }
  }
}

TEST(InputDecoder, WhileAnswersAreOwedALoneEscWaitsAsACutSequenceDoes) {
  InputDecoder d;
  Bytes out;
  d.expect_answers(true);
  d.feed("\x1b", 0, out);
  ASSERT_TRUE(d.deadline());
  EXPECT_EQ(*d.deadline(), InputDecoder::partial_timeout_us);
  d.expire(link_pause_us, out);
  EXPECT_TRUE(out.empty()) << "the Esc of an answer the link cut";
  // These three bytes complete the Esc held since time 0. Had it settled as a key, they would have
  // been typed as "[0n".
  d.feed("[0n", link_pause_us, out);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(d.take_status_reports(), 1);
  // The Esc key pressed while an answer is owed: the key once the wait is over, or at once when
  // the answer follows it.
  d.feed("\x1b", 1000000, out);
  d.expire(1000000 + InputDecoder::partial_timeout_us, out);
  EXPECT_EQ(out, Bytes{27});
  out.clear();
  // This Esc is still within its wait when the next one comes. The second belongs to the report,
  // so the first settles at once and no expire() is needed.
  d.feed("\x1b", 2000000, out);
  d.feed("\x1b[0n", 2000000 + link_pause_us, out);
  EXPECT_EQ(out, Bytes{27});
  EXPECT_EQ(d.take_status_reports(), 1);
  // Nothing owed any more: the short wait again.
  d.expect_answers(false);
  // The flag now decides the wait of this fresh Esc, so its deadline is back to the short one.
  d.feed("\x1b", 3000000, out);
  EXPECT_EQ(*d.deadline(), 3000000 + InputDecoder::esc_timeout_us);
}

// Noise that never ends (an APC or a CSI that goes on and on) is dropped as it comes: the decoder
// holds no more of it than its limit, looks at each byte once, and the keys after it arrive:
// once it ends, or once it has paused as long as a cut sequence waits.
TEST(InputDecoder, AnEndlessSequenceIsDroppedAsItComesAndTheKeysAfterItArrive) {
  // The filler can be repeated without end because no byte of it finishes the sequence; only the
  // bytes in "end" do.
  const struct {
    const char* what;
    std::string start, filler, end;
    std::size_t limit;
  } endless[] = {
      {"APC", "\x1b_G", "a=T,f=100;AAAA", "\x1b\\", InputDecoder::longest_string_sequence},
      {"DCS", "\x1bP", "1$r0;48:2::1:2:3", "\a", InputDecoder::longest_string_sequence},
      {"CSI", "\x1b[", "1;22;", "c", InputDecoder::longest_control_sequence},
      {"SS3", "\x1bO", "1;2", "A", InputDecoder::longest_control_sequence},
  };
  for (const auto& e : endless) {
    for (const bool ends : {true, false}) {
      SCOPED_TRACE(std::string(e.what) + (ends ? " that ends" : " that pauses"));
      InputDecoder d;
      d.expect_answers(true);
      Bytes out;
      std::uint64_t now = 0;
      d.feed(e.start, now, out);
      std::string read;
      while (read.size() < 4096) read += e.filler;
      std::size_t most_held = 0;
      // The reads come 1 ms apart, so the noise never pauses long enough to be given up and must
      // be dropped while it still runs.
      for (int i = 0; i < 256; ++i, now += 1000) {  // a megabyte in 4 KB reads
        d.feed(read, now, out);
        // Looked at after every read, because a decoder that let go only at the end would pass a
        // single check there after having held the whole megabyte.
        most_held = std::max(most_held, d.pending_bytes());
      }
      EXPECT_LE(most_held, e.limit);
      if (ends)
        d.feed(e.end + "ok", now, out);
      else
        d.feed("ok", now + InputDecoder::partial_timeout_us, out);
      // When the noise just pauses, "ok" came more than partial_timeout_us after the last of it.
      // Any earlier, the o could have been taken as the final byte of the CSI and lost.
      d.expire(now + 2 * InputDecoder::partial_timeout_us, out);
      EXPECT_EQ(out, (Bytes{'o', 'k'}));
      EXPECT_EQ(d.take_answers(), "") << "noise is no answer";
      // Byte by byte, too: each looked at once (a whole rescan each time would take minutes).
      InputDecoder b;
      b.feed(e.start, 0, out);
      // The index wraps round the filler, so this decoder sees the same stream one byte at a time.
      // It was not told to expect answers; the limit must hold for it too.
      for (std::size_t i = 0; i < (1u << 20); ++i) b.feed(std::string_view(&e.filler[i % e.filler.size()], 1), i, out);
      EXPECT_LE(b.pending_bytes(), e.limit);
    }
  }
}

// A device attributes answer of 20 KB (a terminal gone wrong), one byte every 30 ms: dropped
// whole as it comes, not a byte of it a key; a key after it arrives.
TEST(InputDecoder, AnOverlongAnswerSentByteByByteWithPausesGivesNoKey) {
  // The loop brings this to 20000 bytes, 5 for the start and 6665 times 3, and the final c makes
  // 20001. At 30 ms each that is about ten minutes on the test's clock.
  std::string da1 = "\x1b[?62";
  while (da1.size() < 20000) da1 += ";22";
  da1 += "c";
  InputDecoder d;
  d.expect_answers(true);
  Bytes out;
  std::uint64_t now = 0;
  for (char c : da1) {
    // The answer as a whole lasts far longer than partial_timeout_us, so the wait must count from
    // the latest byte and not from the Esc. The decoder must also remember that it is dropping a
    // sequence, or the bytes still to come would be typed.
    d.expire(now, out);
    d.feed(std::string_view(&c, 1), now, out);
    now += link_pause_us;
  }
  d.expire(now + InputDecoder::partial_timeout_us, out);
  EXPECT_TRUE(out.empty()) << out.size() << " keys from the answer";
  // A key by itself after the silence shows that the dropping has ended and left nothing behind.
  d.feed("k", now + InputDecoder::partial_timeout_us, out);
  EXPECT_EQ(out, Bytes{'k'});
}

}  // namespace
