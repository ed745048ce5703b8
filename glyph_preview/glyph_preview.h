// The issue font's own glyphs on one screen, where the viewer uses them: brolik.fnt loaded from
// the current directory (the issue folder), then the name picture in the title's red, the
// background pattern, a frame with the reader's scroll bar, blocks of the game side by side, and
// the game's help line with the key symbols. `screenshot --preview` takes its picture.
#pragma once

// Draws that screen and returns; nothing waits.
void draw_glyph_preview();
