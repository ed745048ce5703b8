// What the terminal shows: a grid of cells, each a character with its final colours. The composer
// makes one from the machine's state; the renderer sends the difference between two of them.
#pragma once

#include <cstdint>
#include <vector>

namespace hosts::terminal {

// A colour as the terminal is told it: 24-bit 0xRRGGBB, or one of the 256 indexed colours
// (indexed_colour(n)), or none where the foreground cannot be seen.
using Colour = std::uint32_t;
inline constexpr Colour indexed_flag = 0x01000000;
inline constexpr Colour no_colour = 0xFFFFFFFF;
constexpr Colour rgb_colour(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return static_cast<Colour>(r) << 16 | static_cast<Colour>(g) << 8 | b;
}
constexpr Colour indexed_colour(std::uint8_t n) { return indexed_flag | n; }
constexpr bool is_indexed(Colour c) { return c != no_colour && (c & indexed_flag) != 0; }

// Invariant (kept by make_cell): a cell whose foreground cannot be seen is a space with no
// foreground, so cells compare equal exactly when they look the same.
struct Cell {
  char32_t ch = U' ';
  Colour fg = no_colour;
  Colour bg = rgb_colour(0, 0, 0);
  bool underline = false;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// A blank, a no-break space and a full block need only one of their colours.
constexpr Cell make_cell(char32_t ch, Colour fg, Colour bg, bool underline = false) {
  if (ch == U'\u2588') return Cell{U' ', underline ? fg : no_colour, fg, underline};
  if (ch == U' ' || ch == U'\u00A0' || ch == 0 || (fg == bg && !underline))
    return Cell{U' ', underline ? fg : no_colour, bg, underline};
  return Cell{ch, fg, bg, underline};
}

struct Frame {
  int width = 0;
  int height = 0;
  std::vector<Cell> cells;  // row by row

  Frame() = default;
  Frame(int w, int h, Cell fill = {}) : width(w), height(h), cells(static_cast<std::size_t>(w * h), fill) {}
  Cell& at(int x, int y) { return cells[static_cast<std::size_t>(y * width + x)]; }
  const Cell& at(int x, int y) const { return cells[static_cast<std::size_t>(y * width + x)]; }
  friend bool operator==(const Frame&, const Frame&) = default;
};

}  // namespace hosts::terminal
