/*
 * Checks how the VGA's sixteen text colours reach the Linux console: their renumbering, their
 * 24-bit values and the escape sequences that set them. The tests load DAC registers through ports
 * 0x3C8 and 0x3C9 of a headless session, then compare what text_colours and palette_sequences make
 * of its monitor state.
 */
#include "hosts/vt/console_palette.h"

#include <gtest/gtest.h>

#include "machine/raster.h"
#include "tests/support/headless_session.h"

namespace {

using hosts::vt::console_colour;
using hosts::vt::text_colours;

TEST(ConsolePalette, TheConsolesColourIsTheVgasWithBitsZeroAndTwoSwapped) {
  // The VGA's blue, cyan, red, brown (and their bright ones) are the console's red, brown, blue, cyan.
  const int console_of_vga[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  // The swap undoes itself: 1 (001) becomes 4 (100) and 4 becomes 1, while 2, 5 and 7 stay.
  for (int vga = 0; vga < 16; ++vga) EXPECT_EQ(console_colour(vga), console_of_vga[vga]) << "VGA colour " << vga;
}

TEST(ConsolePalette, TheColoursAreTheRastersThroughTheAttributePalette) {
  test::HeadlessSession s;
  const hosts::vt::TextColours c = text_colours(machine::monitor_state(s.machine));
  EXPECT_EQ(c[0], 0x000000u);
  EXPECT_EQ(c[1], 0x0000AAu);
  EXPECT_EQ(c[6], 0xAA5500u) << "colour 6 shows DAC register 20, brown";
  EXPECT_EQ(c[8], 0x555555u) << "colour 8 shows DAC register 56";
  EXPECT_EQ(c[15], 0xFFFFFFu);
  // Every 6-bit level of register 63 (colour 15) widened as the raster widens it.
  for (std::uint8_t v = 0; v < 64; ++v) {
    pc::outp(0x3C8, 63);
    for (int i = 0; i < 3; ++i) pc::outp(0x3C9, v);
    EXPECT_EQ(text_colours(machine::monitor_state(s.machine))[15], machine::dac_to_8bit(v) * 0x010101u)
        << "level " << int(v);
  }
}

TEST(ConsolePalette, OnlyTheChangedColoursAreSentByTheConsolesNumbers) {
  test::HeadlessSession s;
  const hosts::vt::TextColours before = text_colours(machine::monitor_state(s.machine));
  EXPECT_EQ(hosts::vt::palette_sequences(before, before), "");
  pc::outp(0x3C8, 1);  // colour 1's register
  for (std::uint8_t v : {0x3F, 0x15, 0x00}) pc::outp(0x3C9, v);
  const hosts::vt::TextColours after = text_colours(machine::monitor_state(s.machine));
  // 0x3F, 0x15 and 0x00 widen to FF, 55 and 00, and VGA colour 1 goes out as the console's 4.
  EXPECT_EQ(hosts::vt::palette_sequences(before, after), "\033]P4FF5500");
  const std::string all = hosts::vt::palette_sequences(before, after, true);
  // Ten characters a colour: ESC, ], P, one hex digit for the number and six for the value.
  EXPECT_EQ(all.size(), 16u * 10);
  EXPECT_EQ(all.substr(0, 10), "\033]P0000000");
  EXPECT_NE(all.find("\033]P1AA0000"), std::string::npos) << "VGA colour 4, red, is the console's 1";
}

}  // namespace
