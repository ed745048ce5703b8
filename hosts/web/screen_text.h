// The text screen as words, for the page's text layer that screen readers read: each cell is read
// as the character its code stands for in the program's font, or as nothing (a space) where the
// font draws decoration there (frames, patterns, pictures made of glyphs).
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace machine {
class Machine;
}

namespace hosts::web {

// What each of the 256 codes reads as; 0 for a code that is read as nothing.
using ScreenReading = std::array<char32_t, 256>;

// The 25 rows of the text screen in UTF-8, each of exactly 80 characters (a silent cell a space)
// and ended by '\n'; empty in a graphics mode.
std::string screen_text(const machine::Machine& m, const ScreenReading& reading);

// The attribute byte of each of the 2000 cells, row by row (all 0 in a graphics mode).
std::array<std::uint8_t, 2000> screen_attributes(const machine::Machine& m);

}  // namespace hosts::web
