// The sixteen text colours as the Linux console's palette.
//
// Text colour i is the colour a look at the monitor gives it (MonitorState::colour: the DAC
// register the attribute controller's palette names), its 6-bit components widened to 8 bits by
// dac_to_8bit (machine/dac.h), so that the console's colours are the raster's exactly. The
// console numbers its colours as ANSI does (1 is red) while its screen buffer, like the VGA's,
// keeps attributes in the VGA's order (1 is blue): the console's colour n is the VGA's colour n
// with bits 0 and 2 swapped. `ESC ] P n rrggbb` sets one
// of them for this console; `ESC ] R` puts all sixteen back to the console's default map (the one
// GIO_CMAP reads and setvtrgb sets), which is how the host gives them back.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace machine {
struct MonitorState;
}

namespace hosts::vt {

// 0xRRGGBB of each text colour, by the VGA's colour number.
using TextColours = std::array<std::uint32_t, 16>;

// The console's number for the VGA's colour `vga` (and back: the swap is its own inverse).
constexpr int console_colour(int vga) { return (vga & 0x0A) | (vga & 0x01) << 2 | (vga >> 2 & 0x01); }

TextColours text_colours(const machine::MonitorState& look);

// The sequences that set the colours that differ from `before` (all of them with `all`).
std::string palette_sequences(const TextColours& before, const TextColours& now, bool all = false);

// Gives the console its default colour map back.
inline constexpr char palette_reset[] = "\033]R";

}  // namespace hosts::vt
