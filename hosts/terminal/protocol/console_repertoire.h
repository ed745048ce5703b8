// The characters a terminal's font can draw, where they are known to be few: the Linux console
// draws only what its font's Unicode table names (at most 512 glyphs), and any other character
// as a blank or a question mark, so there the glyph identity (glyphs.h) picks among these alone.
//
// Its font is the one the console has until a user sets another: kbd's setfont loads
// default8x16 when named no font, and the kernel's built-in VGA font draws the same code page
// 437 repertoire. Its table is read from Debian's console-data at build time
// (BROLIK_LINUX_CONSOLE_FONT). It has the block halves and shades, the single and double box
// lines and the code page 437 letters, but no quadrant, no heavy line and no Polish letter.
#pragma once

#include <algorithm>
#include <span>

namespace hosts::terminal {

// Sorted; empty: the terminal draws any character.
using Repertoire = std::span<const char32_t>;

inline bool draws(Repertoire r, char32_t c) { return r.empty() || std::binary_search(r.begin(), r.end(), c); }

extern const Repertoire linux_console_repertoire;

// The repertoire of the terminal TERM names: the Linux console's for TERM=linux (and its
// linux-* variants), else none.
Repertoire terminal_repertoire();

}  // namespace hosts::terminal
