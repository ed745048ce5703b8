// Build step: turns the system's 8x16 Latin-2 console font into the terminal host's reference
// glyphs, each with the one character the font's own table says it draws.
//
//   make_latin2_reference FONT.psf[.gz] OUT.cpp

#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <vector>

#include "formats/psf.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_latin2_reference FONT.psf.gz OUT.cpp\n";
    return 2;
  }
  try {
    tools::PsfFont font = tools::read_psf(argv[1]);
    if (font.height != 16 || font.bytes_per_row != 1 || font.unicode.size() < font.glyph_count) {
      std::cerr << argv[1] << ": need an 8x16 font with a Unicode table\n";
      return 1;
    }
    // A character claimed by two different bitmaps keeps its first claimant: the later one is a
    // slip in the font's table (iso02 names glyph 0xD1 as L with stroke as well as 0xA3).
    std::map<char32_t, unsigned> claimed;
    std::vector<unsigned> kept;
    for (unsigned g = 0; g < font.glyph_count; ++g) {
      if (font.unicode[g].empty()) continue;
      char32_t c = font.unicode[g].front();
      if (c == 0xFFFD) continue;
      if (claimed.contains(c)) continue;
      claimed[c] = g;
      kept.push_back(g);
    }
    std::ofstream out(argv[2]);
    out << "// Generated from " << argv[1] << " by make_latin2_reference; do not edit.\n"
        << "#include \"hosts/terminal/text/reference_glyphs.h\"\n\n"
        << "namespace hosts::terminal {\n\nnamespace {\n\n"
        << "const ReferenceGlyph glyphs[] = {\n";
    for (unsigned g : kept) {
      char head[32];
      std::snprintf(head, sizeof head, "    {0x%04X, {", static_cast<unsigned>(font.unicode[g].front()));
      out << head;
      for (unsigned r = 0; r < 16; ++r) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X%s", font.glyph(g)[r], r < 15 ? ", " : "");
        out << hex;
      }
      out << "}},  // " << g << "\n";
    }
    out << "};\n\n}  // namespace\n\n"
        << "const std::span<const ReferenceGlyph> latin2_reference(glyphs);\n\n"
        << "}  // namespace hosts::terminal\n";
    if (!out) {
      std::cerr << argv[2] << ": cannot write\n";
      return 1;
    }
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  return 0;
}
