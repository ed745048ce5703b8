#include <gtest/gtest.h>

#include "machine/dac.h"
#include "tests/support/headless_session.h"

namespace {

TEST(Dac, WritesCycleRedGreenBlueAndStepTheIndex) {
  test::HeadlessSession s;
  pc::outp(0x3C8, 10);
  for (std::uint8_t v : {1, 2, 3, 4, 5, 6, 7}) pc::outp(0x3C9, v);
  const machine::Dac& dac = s.machine.video().dac();
  EXPECT_EQ(dac.reg(10), (machine::Rgb{1, 2, 3}));
  EXPECT_EQ(dac.reg(11), (machine::Rgb{4, 5, 6}));
  // A third register is only committed on its blue: one component in, 12 keeps its colour.
  EXPECT_EQ(dac.reg(12), machine::ega_colour(12));
  // A new index restarts the cycle at red.
  pc::outp(0x3C8, 12);
  for (std::uint8_t v : {9, 8, 7}) pc::outp(0x3C9, v);
  EXPECT_EQ(dac.reg(12), (machine::Rgb{9, 8, 7}));
}

TEST(Dac, KeepsOnlySixBits) {
  test::HeadlessSession s;
  pc::outp(0x3C8, 0);
  for (std::uint8_t v : {0xFF, 0x40, 0x7F}) pc::outp(0x3C9, v);
  EXPECT_EQ(s.machine.video().dac().reg(0), (machine::Rgb{0x3F, 0x00, 0x3F}));
}

TEST(Dac, ReadsBackThroughTheReadIndex) {
  test::HeadlessSession s;
  pc::outp(0x3C7, 20);  // brown 2A 15 00, then 21 (bits b, r, g') 2A 15 2A
  std::uint8_t got[6];
  for (auto& g : got) g = pc::inp(0x3C9);
  const std::uint8_t want[6] = {0x2A, 0x15, 0x00, 0x2A, 0x15, 0x2A};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(got[i], want[i]) << i;
}

TEST(Dac, DefaultPaletteIsTheSixtyFourEgaColours) {
  struct Case {
    std::uint8_t index;
    machine::Rgb rgb;
  };
  for (Case c : {Case{0, {0, 0, 0}}, Case{1, {0, 0, 0x2A}}, Case{6, {0x2A, 0x2A, 0}}, Case{7, {0x2A, 0x2A, 0x2A}},
                 Case{20, {0x2A, 0x15, 0}}, Case{56, {0x15, 0x15, 0x15}}, Case{57, {0x15, 0x15, 0x3F}},
                 Case{63, {0x3F, 0x3F, 0x3F}}}) {
    EXPECT_EQ(machine::ega_colour(c.index), c.rgb) << int(c.index);
  }
}

}  // namespace
