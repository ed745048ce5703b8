// Colours on the way from the DAC to the terminal, as the terminal can show them.
#pragma once

#include <cstdint>

#include "hosts/terminal/protocol/terminal_setup.h"
#include "hosts/terminal/text/frame.h"
#include "machine/dac.h"

namespace hosts::terminal {

// The nearest of the 240 fixed colours of the 256-colour set (the 6x6x6 cube and the grey ramp;
// the first 16 follow the terminal's theme, and fades leave them anyway).
std::uint8_t nearest_256(std::uint8_t r, std::uint8_t g, std::uint8_t b);

// A DAC register's colour as the terminal is told it (its 8 bits as machine::dac_to_8bit has
// them): 24-bit where the setup has it, else the nearest of 256.
Colour terminal_colour(const machine::Rgb& dac, const TerminalSetup& setup);
Colour terminal_colour_8bit(std::uint8_t r, std::uint8_t g, std::uint8_t b, const TerminalSetup& setup);

}  // namespace hosts::terminal
