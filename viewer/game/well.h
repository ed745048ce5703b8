// Where the well lies on the screen, and its cells read and written through the screen.
#pragma once

#include <cstdint>

#include "kit/cells.h"

// Cell (c, r) starts at screen column well_left + 2c of screen row well_top + r.
inline constexpr std::uint8_t well_left = 19;
inline constexpr std::uint8_t well_top = 3;
inline constexpr std::uint8_t well_width = 14;  // cells 0-13
inline constexpr std::uint8_t well_depth = 17;  // rows 0-16
// The piece box covers cells 5-8: screen columns 29-36.
inline constexpr std::uint8_t box_left = 29;

inline std::uint8_t cell_column(std::uint8_t c) { return static_cast<std::uint8_t>(well_left + 2 * c); }
inline std::uint8_t cell_row(std::uint8_t r) { return static_cast<std::uint8_t>(well_top + r); }

inline std::uint8_t cell_mark(std::uint8_t c, std::uint8_t r) { return get_char(cell_column(c), cell_row(r)); }
inline std::uint8_t cell_attr(std::uint8_t c, std::uint8_t r) { return get_attr(cell_column(c), cell_row(r)); }
// Writes one of the three two-character blocks in text_attr.
inline void put_cell(std::uint8_t c, std::uint8_t r, const char* block) {
  put_string(cell_column(c), cell_row(r), block);
}
