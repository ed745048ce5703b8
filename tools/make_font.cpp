// Build step: makes the issue's font brolik.fnt (4096 bytes) from the system's console fonts and
// the magazine's hand-drawn glyphs.
//
//   make_font VGA_FONT.psf.gz LATIN2_FONT.psf.gz OUT.fnt DRAWINGS.txt...
//
// A malformed drawing fails with its file and line; nothing is written then.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <vector>

#include "formats/psf.h"
#include "tools/font_builder.h"
#include "tools/glyph_drawings.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: make_font VGA_FONT.psf.gz LATIN2_FONT.psf.gz OUT.fnt DRAWINGS.txt...\n";
    return 2;
  }
  try {
    tools::PsfFont rom = tools::read_psf(argv[1]);
    tools::PsfFont latin2 = tools::read_psf(argv[2]);
    std::vector<tools::GlyphDrawing> drawings;
    for (int i = 4; i < argc; ++i) {
      std::vector<tools::GlyphDrawing> more = tools::read_glyph_drawings(argv[i]);
      drawings.insert(drawings.end(), more.begin(), more.end());
    }
    tools::IssueFont font = tools::build_issue_font(rom, latin2, drawings);

    // Written under another name and renamed, so a failed build leaves no half-written font.
    std::filesystem::path out = argv[3], part = out;
    part += ".part";
    {
      std::ofstream f(part, std::ios::binary);
      f.write(reinterpret_cast<const char*>(font.bytes.data()), static_cast<std::streamsize>(font.bytes.size()));
      if (!f) throw std::runtime_error(part.string() + ": cannot write");
    }
    std::filesystem::rename(part, out);
  } catch (const tools::DrawingError& e) {
    std::cerr << e.what() << "\n";  // FILE:LINE: first, as compilers put it
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "make_font: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
