/*
 * Pairs the eighteen Polish letter bitmaps with their Unicode characters and returns them together
 * with the drawn glyphs.
 */
#include "apps/terminal_glyphs.h"

#include <array>

#include "data/polish_glyphs.h"

namespace {

// The Polish letters in the order of polish_glyphs.
constexpr char32_t polish_letters[18] = {U'Ą', U'Ć', U'Ę', U'Ł', U'Ń', U'Ó', U'Ś', U'Ż', U'Ź',
                                         U'ą', U'ć', U'ę', U'ł', U'ń', U'ó', U'ś', U'ż', U'ź'};

std::array<hosts::terminal::ReferenceGlyph, 18> make_letters() {
  std::array<hosts::terminal::ReferenceGlyph, 18> out{};
  // Index i picks both character and bitmap, so reordering one table alone would give letters the
  // wrong shapes.
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i].ch = polish_letters[i];
    for (std::size_t r = 0; r < 16; ++r) out[i].rows[r] = polish_glyphs[i][r];
  }
  return out;
}

}  // namespace

hosts::terminal::ProgramGlyphs magazine_glyphs() {
  // Built once, on the first call, and kept until the program exits.
  static const std::array<hosts::terminal::ReferenceGlyph, 18> letters = make_letters();
  return {drawn_glyphs, letters};
}
