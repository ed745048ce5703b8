// The hand-drawn glyphs' text (issue/font/), as the font builder reads it: any text gives a
// DrawingError naming the file and a line of the text, or drawings of codes 0-255 in the order of
// their lines, which written out again read back the same.
#include <string>
#include <string_view>
#include <vector>

#include "base/utf8.h"
#include "tests/fuzz/fuzz_support.h"
#include "tools/glyph_drawings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  int lines = 1;
  for (char ch : text) lines += ch == '\n';
  std::vector<tools::GlyphDrawing> drawings;
  try {
    drawings = tools::parse_glyph_drawings(text, "f");
  } catch (const tools::DrawingError& e) {
    const std::string what = e.what();
    FUZZ_CHECK(what.rfind("f:", 0) == 0);
    const int line = std::stoi(what.substr(2));
    FUZZ_CHECK(line >= 1 && line <= lines);
    return 0;
  }
  int last_line = 0;
  std::string written;
  for (const tools::GlyphDrawing& d : drawings) {
    FUZZ_CHECK(d.code >= 0 && d.code <= 255);
    FUZZ_CHECK(d.line > last_line && d.line <= lines);
    FUZZ_CHECK(d.file == "f");
    last_line = d.line;
    written += "glyph " + std::to_string(d.code);
    if (d.shows) {
      written += " \"";
      utf8::append(written, d.shows);
      written += '"';
    }
    written += '\n';
    for (std::uint8_t row : d.rows) {
      for (int x = 0; x < 8; ++x) written += row & (0x80 >> x) ? '#' : '.';
      written += '\n';
    }
  }
  const std::vector<tools::GlyphDrawing> back = tools::parse_glyph_drawings(written, "f");
  FUZZ_CHECK(back.size() == drawings.size());
  for (std::size_t i = 0; i < back.size(); ++i) {
    FUZZ_CHECK(back[i].code == drawings[i].code);
    FUZZ_CHECK(back[i].rows == drawings[i].rows);
    FUZZ_CHECK(back[i].shows == drawings[i].shows);
  }
  return 0;
}
