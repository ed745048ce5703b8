// The magazine's own glyphs as the terminal host is to show them, handed to it by the
// executables that run the magazine's programs in a terminal.
#pragma once

#include <span>

#include "hosts/terminal/text/reference_glyphs.h"

// The glyphs of brolik.fnt drawn in issue/font/ (background pattern, key symbols, scroll bar,
// blocks) with the character their drawings name, made at build time.
extern const std::span<const hosts::terminal::ReferenceGlyph> drawn_glyphs;

// Those drawings, and the eighteen Polish letters the programs carry (data/polish_glyphs.h).
hosts::terminal::ProgramGlyphs magazine_glyphs();
