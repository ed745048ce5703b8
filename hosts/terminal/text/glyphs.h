// Glyph identity: a terminal shows characters, not bitmaps, so each glyph of font RAM is shown as
// the Unicode character that looks most like it.
//
//   1. The ROM glyph of the same code, unchanged: its code page 437 character.
//   2. A bitmap equal to a reference glyph: the program's drawn glyphs that name their character,
//      the ROM font (code page 437 meanings), the letters the program carries (the magazine's
//      eighteen Polish letters), the Latin-2 console font. The program's glyphs come from its
//      executable (reference_glyphs.h).
//   3. Else the candidate with the fewest differing pixels among those references and a drawn set
//      of block elements (full, halves, eighths, quadrants, shades) and light and heavy box lines.
//
// A terminal whose font draws only some characters (the Linux console, console_repertoire.h) is
// sent only those: a glyph's character that it does not draw is shown as the nearest one it does
// to that character's own shape (a quadrant as the half block that covers it, a heavy line as a
// light one, a Polish letter as its base letter).
//
// A program that loads a font therefore changes what the terminal shows, as it did on the VGA.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "hosts/terminal/protocol/console_repertoire.h"
#include "hosts/terminal/text/reference_glyphs.h"
#include "machine/font_ram.h"

namespace hosts::terminal {

// An 8x16 bitmap as two 64-bit halves (rows 0-7, rows 8-15), for exact and Hamming comparison.
struct Bitmap {
  std::uint64_t top = 0, bottom = 0;
  friend bool operator==(const Bitmap&, const Bitmap&) = default;
  static Bitmap from_rows(const std::uint8_t* rows);
};

struct BitmapHash {
  std::size_t operator()(const Bitmap& b) const {
    return std::hash<std::uint64_t>{}(b.top * 0x9E3779B97F4A7C15u ^ b.bottom);
  }
};

class GlyphIdentity {
 public:
  // Only characters that `shown` has are identified (empty: any).
  explicit GlyphIdentity(ProgramGlyphs program = {}, Repertoire shown = {});

  // The character to show for `rows` (16 bytes) at font code `code`.
  char32_t identify(std::uint8_t code, const std::uint8_t* rows) const;
  // `c` where the terminal draws it, else the nearest it draws to `c`'s shape (a question mark
  // when no reference draws it).
  char32_t shown(char32_t c) const;

  struct Candidate {
    char32_t ch;
    Bitmap bitmap;
  };
  // The drawn block elements and box lines (also used by the tests).
  static std::vector<Candidate> drawn_candidates();

 private:
  void add_reference(char32_t ch, const std::uint8_t* rows);
  char32_t nearest(const Bitmap& b) const;

  Repertoire repertoire_;
  std::unordered_map<Bitmap, char32_t, BitmapHash> exact_;
  std::vector<Candidate> nearest_;
  // Where the repertoire is limited: the shapes of what it draws, and of what it does not.
  std::vector<Candidate> drawable_;
  std::unordered_map<char32_t, Bitmap> shape_of_;
};

// The 256 characters for the glyphs now in font RAM, looked at again whenever the font's
// generation moves (only the glyphs whose bitmap changed).
class GlyphTable {
 public:
  explicit GlyphTable(ProgramGlyphs program = {}, Repertoire shown = {}) : identity_(program, shown) {}

  void update(const machine::FontRam& font);
  char32_t operator[](std::uint8_t code) const { return chars_[code]; }
  // A character of the host's own text as the terminal can draw it (GlyphIdentity::shown).
  char32_t shown(char32_t c) const { return identity_.shown(c); }

 private:
  GlyphIdentity identity_;
  std::array<char32_t, 256> chars_{};
  std::array<std::uint8_t, 256 * 16> bitmaps_{};
  std::uint32_t generation_ = 0;
  bool valid_ = false;
};

}  // namespace hosts::terminal
