// Where four Polish code pages put the eighteen letters of polish_glyphs: one row a code page,
// position i of a row the code point for glyph i. The installer numbers the rows from 1:
// 1 Latin 2 (code page 852), 2 Mazovia, 3 DHN, 4 Windows (code page 1250).
#pragma once

#include <cstdint>

extern const std::uint8_t code_rows[4][18];
