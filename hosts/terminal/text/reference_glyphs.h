// Glyphs whose meaning is known, as the terminal's glyph identity compares font RAM against them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace hosts::terminal {

struct ReferenceGlyph {
  char32_t ch;                        // the character the bitmap draws
  std::array<std::uint8_t, 16> rows;  // top row first, bit 7 leftmost
};

// The Latin-2 console font the font takes its letters from, made at build time. Glyphs
// with no meaning in the font's table, or whose meaning an earlier glyph already claims with a
// different bitmap, are left out (the font's table names one character twice).
extern const std::span<const ReferenceGlyph> latin2_reference;

// A program's own glyphs with the characters a terminal is to show for them, which its executable
// hands to the terminal host: its drawings (named before any other reference, the ROM font's
// included) and its letters (named after the ROM font).
struct ProgramGlyphs {
  std::span<const ReferenceGlyph> drawn;
  std::span<const ReferenceGlyph> letters;
};

}  // namespace hosts::terminal
