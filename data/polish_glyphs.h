// The eighteen Polish letters both programs carry: nine capitals, then nine small letters, in the
// order A, C, E, L, N, O, S, Z with dot, Z with acute. 16 bytes a glyph, top row first, bit 7
// leftmost.
#pragma once

#include <cstdint>

extern const std::uint8_t polish_glyphs[18][16];
// Where code page 852 puts each letter.
extern const std::uint8_t polish_codes[18];
