/*
 * Packs a look's colours as 0xRRGGBB under the VGA's numbers, then writes those that changed as
 * escape sequences under the console's numbers.
 */
#include "hosts/vt/console_palette.h"

#include <cstdio>

#include "machine/dac.h"
#include "machine/monitor.h"

namespace hosts::vt {

TextColours text_colours(const machine::MonitorState& look) {
  TextColours out{};
  for (std::uint8_t i = 0; i < 16; ++i) {
    const machine::Rgb& c = look.colour(i);
    out[i] = static_cast<std::uint32_t>(machine::dac_to_8bit(c.r)) << 16 |
             static_cast<std::uint32_t>(machine::dac_to_8bit(c.g)) << 8 | machine::dac_to_8bit(c.b);
  }
  return out;
}

std::string palette_sequences(const TextColours& before, const TextColours& now, bool all) {
  std::string out;
  for (int vga = 0; vga < 16; ++vga) {
    if (!all && before[vga] == now[vga]) continue;
    char seq[16];
    // The sequence has no terminator, so the digits must be exactly one and six: VGA colour 1 at
    // 0x0000AA gives ESC ]P40000AA.
    std::snprintf(seq, sizeof seq, "\033]P%X%06X", console_colour(vga), static_cast<unsigned>(now[vga] & 0xFFFFFF));
    out += seq;
  }
  return out;
}

}  // namespace hosts::vt
