/*
 * Drives the speaker through its ports and through the sound calls, then checks the frequency, the
 * tones the headless host logged and the virtual time that delays add.
 */
#include <gtest/gtest.h>

#include "tests/support/headless_session.h"

namespace {

TEST(Speaker, SoundsOnlyWithGateAndDataBits) {
  test::HeadlessSession s;
  // Selects timer channel 2 and makes port 0x42 take the divisor's low byte first, then its high
  // byte.
  pc::outp(0x43, 0xB6);
  pc::outp(0x42, 0xA9);  // 1193182 / 0x04A9 = 1000 Hz
  pc::outp(0x42, 0x04);
  EXPECT_EQ(s.machine.speaker().frequency_hz(), 0u);
  pc::outp(0x61, 0x01);
  EXPECT_EQ(s.machine.speaker().frequency_hz(), 0u);
  pc::outp(0x61, 0x03);
  EXPECT_EQ(s.machine.speaker().frequency_hz(), 1193182u / 0x04A9);
  pc::outp(0x61, 0x00);
  EXPECT_EQ(s.machine.speaker().frequency_hz(), 0u);
}

TEST(Speaker, SoundAndNosoundThroughThePorts) {
  test::HeadlessSession s;
  pc::sound(440);
  pc::delay(100);
  pc::nosound();
  pc::sound(18);  // too low for a 16-bit divisor: ignored
  const auto& t = s.host.tones();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].t_us, 0u);
  EXPECT_EQ(t[0].hz, 1193182u / (1193181u / 440));
  EXPECT_EQ(t[1], (hosts::headless::ToneEvent{100000, 0}));
  // 1193181 / 440 is 2711; 18 Hz would need 66287, above 65535, so the earlier divisor stays.
  EXPECT_EQ(s.machine.speaker().divisor(), 1193181u / 440);
}

TEST(Machine, DelayMovesTheVirtualClockAndCalendar) {
  test::HeadlessSession s;
  s.machine.set_calendar_base(1000);
  pc::delay(1500);
  EXPECT_EQ(s.machine.now_us(), 1500000u);
  EXPECT_EQ(pc::calendar_time(), 1001u);
}

}  // namespace
