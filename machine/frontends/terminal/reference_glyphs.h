// Glyphs whose meaning is known, as the terminal's glyph identity compares font RAM against them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace machine::terminal {

struct ReferenceGlyph {
  char32_t ch;                        // the character the bitmap draws
  std::array<std::uint8_t, 16> rows;  // top row first, bit 7 leftmost
};

// The Latin-2 console font the font takes its letters from, made at build time. Glyphs
// with no meaning in the font's table, or whose meaning an earlier glyph already claims with a
// different bitmap, are left out (the font's table names one character twice).
extern const std::span<const ReferenceGlyph> latin2_reference;

// The magazine's own glyphs of brolik.fnt (background pattern, key symbols, scroll bar, blocks)
// with the character their drawings say a terminal is to show, made at build time from issue/font/.
extern const std::span<const ReferenceGlyph> drawn_reference;

}  // namespace machine::terminal
