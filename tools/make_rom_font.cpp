// Build step: turns the system's 8x16 console font (code page 437 order) into the emulated VGA's
// ROM font table, with the character each glyph draws.
//
//   make_rom_font FONT.psf[.gz] OUT.cpp

#include <cstdio>
#include <fstream>
#include <iostream>

#include "base/codepage.h"
#include "formats/psf.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_rom_font FONT.psf.gz OUT.cpp\n";
    return 2;
  }
  try {
    tools::PsfFont font = tools::read_psf(argv[1]);
    if (font.height != 16 || font.bytes_per_row != 1 || font.glyph_count < 256) {
      std::cerr << argv[1] << ": need an 8x16 font of at least 256 glyphs\n";
      return 1;
    }
    std::ofstream out(argv[2]);
    out << "// Generated from " << argv[1] << " by make_rom_font; do not edit.\n"
        << "#include \"machine/rom_font.h\"\n\nnamespace machine {\n\n"
        << "const std::array<std::uint8_t, 256 * 16> rom_font = {\n";
    for (unsigned g = 0; g < 256; ++g) {
      out << "   ";
      for (unsigned r = 0; r < 16; ++r) {
        char hex[8];
        std::snprintf(hex, sizeof hex, " 0x%02X,", font.glyph(g)[r]);
        out << hex;
      }
      out << "  // " << g << "\n";
    }
    out << "};\n\nconst std::array<char32_t, 256> rom_font_unicode = {\n";
    for (unsigned g = 0; g < 256; ++g) {
      // The font's own table names the glyph; without one, the code page 437 meaning.
      char32_t c = font.unicode[g].empty() ? codepage::cp437[g] : font.unicode[g].front();
      char hex[16];
      std::snprintf(hex, sizeof hex, "0x%04X,", static_cast<unsigned>(c));
      out << "    " << hex << (g % 8 == 7 ? "\n" : "");
    }
    out << "};\n\n}  // namespace machine\n";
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
