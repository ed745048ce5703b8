// Colours on the way from the DAC to the terminal, and what the terminal says it can show.
#pragma once

#include <cstdint>

#include "hosts/terminal/protocol/colour_detect.h"
#include "hosts/terminal/protocol/console_repertoire.h"
#include "hosts/terminal/text/frame.h"
#include "machine/dac.h"

namespace hosts::terminal {

struct Capabilities {
  bool truecolor = true;  // 24-bit SGR colours; else the nearest of the 256 indexed colours
  // Move the cursor explicitly after every non-ASCII glyph, for setups that draw box-drawing and
  // block characters two columns wide ("ambiguous width").
  bool reposition_after_non_ascii = false;
  // The characters the terminal's font draws (console_repertoire.h); empty: any.
  Repertoire repertoire = {};
};

// 24-bit colour only where the setting, the environment or terminfo says so
// (truecolor_without_asking; the terminal's own answer is adopted when it comes, startup_question.h);
// BROLIK_REPOSITION=1 asks for the ambiguous-width fallback; TERM names the repertoire.
Capabilities environment_capabilities();

// The nearest of the 240 fixed colours of the 256-colour set (the 6x6x6 cube and the grey ramp;
// the first 16 follow the terminal's theme, and fades leave them anyway).
std::uint8_t nearest_256(std::uint8_t r, std::uint8_t g, std::uint8_t b);

// A DAC register's colour as the terminal is told it (its 8 bits as machine::dac_to_8bit has them).
Colour terminal_colour(const machine::Rgb& dac, const Capabilities& caps);
Colour terminal_colour_8bit(std::uint8_t r, std::uint8_t g, std::uint8_t b, const Capabilities& caps);

}  // namespace hosts::terminal
