// The text screen as a person reads it: rows of cells (a character byte and an attribute byte
// each, 160 bytes a row, as text memory and cell images hold them) as UTF-8, each code read as
// its character, and their attributes as hex pairs. Snapshots, tests and the page's text layer
// for screen readers all read the screen here.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/codepage.h"
#include "machine/video.h"

namespace machine {

class Machine;

// What each of the 256 codes reads as; 0 for a code that is read as nothing (a space).
using ScreenReading = std::array<char32_t, 256>;

// Columns first .. first+count-1 of row `row` of `cells` as UTF-8, each code read as `reading`
// has it (by default as the PC shows it in code page 852).
std::string row_text(const std::uint8_t* cells, int row, int first = 0, int count = text_columns,
                     const ScreenReading& reading = codepage::cp852);

// The attributes of the same columns as lower-case hex pairs.
std::string row_attrs(const std::uint8_t* cells, int row, int first = 0, int count = text_columns);

// The 25 rows of the machine's text screen, each of exactly 80 characters and ended by '\n';
// empty in a graphics mode.
std::string screen_text(const Machine& m, const ScreenReading& reading = codepage::cp852);

// The attribute byte of each of the 2000 cells, row by row (all 0 in a graphics mode).
std::array<std::uint8_t, text_columns * text_rows> screen_attributes(const Machine& m);

}  // namespace machine
