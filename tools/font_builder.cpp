/*
 * Fills one IssueFont in two passes. The first walks the 256 codes of code page 852 and takes the
 * glyph of the first source that has the character; the second lays the hand drawings over the
 * result. Both write through the same lambda, which records the source beside the rows, so the two
 * arrays stay in step.
 */
#include "tools/font_builder.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <stdexcept>

#include "base/codepage.h"
#include "data/polish_glyphs.h"

namespace tools {

namespace {

std::string hex_char(char32_t u) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(u));
  return buf;
}

// Has to pass before a glyph is copied: build_issue_font takes 16 bytes from each glyph pointer,
// one byte a row.
void check_8x16(const PsfFont& f, const char* which) {
  if (f.height != 16 || f.bytes_per_row != 1)
    throw std::runtime_error(std::string(which) + " font: need 8x16 glyphs, found " +
                             std::to_string(f.bytes_per_row * 8) + "x" + std::to_string(f.height));
}

}  // namespace

IssueFont build_issue_font(const PsfFont& rom, const PsfFont& latin2, const std::vector<GlyphDrawing>& drawings) {
  check_8x16(rom, "VGA");
  check_8x16(latin2, "Latin-2");
  IssueFont font;
  // A later call for the same code replaces rows and source together. Code 65 fills bytes 1040 to
  // 1055.
  auto set = [&font](int code, const std::uint8_t* rows, GlyphSource from) {
    std::copy(rows, rows + 16, font.bytes.begin() + code * 16);
    font.source[static_cast<std::size_t>(code)] = from;
  };

  for (int code = 0; code < 256; ++code) {
    char32_t u = codepage::cp852[static_cast<std::size_t>(code)];
    const auto* in_437 = std::find(codepage::cp437.begin(), codepage::cp437.end(), u);
    if (in_437 != codepage::cp437.end()) {
      // What both code pages have is drawn as the VGA draws it: the glyph its table names, else
      // the one at its code page 437 place.
      int g = rom.find(u);
      set(code, rom.glyph(g >= 0 ? static_cast<unsigned>(g) : static_cast<unsigned>(in_437 - codepage::cp437.begin())),
          GlyphSource::Rom);
      continue;
    }
    // Index 0 is a real glyph; only a negative one means that the font lacks the character.
    if (int g = latin2.find(u); g >= 0) {
      set(code, latin2.glyph(static_cast<unsigned>(g)), GlyphSource::Latin2);
      continue;
    }
    // The position found in polish_codes is also the index of the glyph in polish_glyphs.
    const std::uint8_t* polish = std::find(polish_codes, polish_codes + 18, code);
    if (polish != polish_codes + 18) {
      set(code, polish_glyphs[polish - polish_codes], GlyphSource::Polish);
      continue;
    }
    // A magazine code may go without a glyph here, since the last loop insists on a drawing for
    // it.
    if (!is_magazine_code(code))
      throw std::runtime_error("no console font has " + hex_char(u) + ", code page 852 code " + std::to_string(code));
  }

  std::map<int, const GlyphDrawing*> drawn;
  for (const GlyphDrawing& d : drawings) {
    if (!is_magazine_code(d.code))
      throw DrawingError(
          d.file, d.line,
          "code " + std::to_string(d.code) + " is a code page 852 character, not one of the magazine's own glyphs");
    // emplace keeps the first drawing of a code, so `at` still names its line when a second turns
    // up.
    auto [at, fresh] = drawn.emplace(d.code, &d);
    if (!fresh)
      throw DrawingError(d.file, d.line,
                         "glyph " + std::to_string(d.code) + " is drawn twice (first at " + at->second->file + ":" +
                             std::to_string(at->second->line) + ")");
    set(d.code, d.rows.data(), GlyphSource::Drawing);
  }
  for (const MagazineCodes& m : magazine_codes)
    for (int code = m.first; code <= m.last; ++code)
      if (!drawn.count(code))
        throw std::runtime_error("no drawing of glyph " + std::to_string(code) + " (" + m.what + ")");
  return font;
}

}  // namespace tools
