// The issue's font brolik.fnt: 256 glyphs of 16 rows in code page 852 order. The letters and signs
// come from the system's console fonts: the VGA font (code page 437 order) for every character
// code page 437 also has, a Latin-2 font for the rest of code page 852, the kit's own Polish
// glyphs for a Polish letter neither has. The magazine's own codes (the background pattern, key
// symbols, scroll bar, block halves and the name picture's pieces) are drawn by hand.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/psf.h"
#include "tools/glyph_drawings.h"
#include "tools/magazine_codes.h"

namespace tools {

// Where a glyph of the built font came from.
enum class GlyphSource { Rom, Latin2, Polish, Drawing };

struct IssueFont {
  std::array<std::uint8_t, 256 * 16> bytes{};
  std::array<GlyphSource, 256> source{};
};

// Throws DrawingError for a drawing of a code that is not the magazine's own or that is drawn
// twice, and std::runtime_error for a magazine code without a drawing or a code page 852
// character that no font has.
IssueFont build_issue_font(const PsfFont& rom, const PsfFont& latin2, const std::vector<GlyphDrawing>& drawings);

}  // namespace tools
