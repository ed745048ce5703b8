// Character shapes for the VGA character generator: single glyphs, the eighteen Polish letters,
// and whole 8x16 fonts from memory or from a font file. A glyph is 16 bytes, one a pixel row from
// the top, bit 7 the leftmost pixel. Everything goes through the video BIOS's user-font load into
// character block 0.
//
// A font file holds 4096 bytes: 256 glyphs, character c at offset 16c. Only codes 0-254 are
// loaded; code 255 keeps the shape it had.
#pragma once

#include <cstdint>

// That code shows the glyph.
void load_glyph(const std::uint8_t* glyph, std::uint8_t code);
// The eighteen polish_glyphs at their code page 852 code points, one BIOS call a letter.
void load_polish_glyphs();
// Codes 0-254 show the first 255 glyphs of the 4096-byte buffer.
void load_font(const std::uint8_t* buffer);
// Reads the font file and loads it with load_font. A file that will not open changes nothing.
void load_font_file(const char* name);
