// Glyphs drawn by hand in a text file, for the font builder.
//
// A drawing is a line `glyph CODE` (decimal, or hex with 0x), optionally followed by the character
// a terminal is to show for it in double quotes (`glyph 128 "b"`), then a note; then exactly 16
// rows of 8 dots, `#` for a dot that is on and `.` for one that is off, top row
// first. Lines that are empty or start with `;` are skipped anywhere; trailing spaces are allowed.
//
//   ; a thin bar
//   glyph 174 scroll bar track
//   ...##...
//   (15 more rows)
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

struct GlyphDrawing {
  int code = 0;
  std::array<std::uint8_t, 16> rows{};  // bit 7 the leftmost dot
  char32_t shows = 0;                   // what a terminal shows for it; 0: left to the nearest match
  std::string file;
  int line = 0;  // of the `glyph` line
};

// The most a drawings file may hold: 256 drawings of 17 lines with room for their comments many
// times over. The build reads every file it finds under the font folder, so a larger one
// (or a link to a device that never ends) is refused before it fills the memory.
inline constexpr std::size_t drawings_file_limit = 1 << 20;

// "FILE:LINE: what is wrong", for a drawing that cannot be read.
struct DrawingError : std::runtime_error {
  DrawingError(const std::string& file, int line, const std::string& what)
      : std::runtime_error(file + ":" + std::to_string(line) + ": " + what) {}
};

// The drawings of `text`, in their order; `file` names it in errors. Throws DrawingError.
std::vector<GlyphDrawing> parse_glyph_drawings(std::string_view text, const std::string& file);
// The same for a regular file of at most drawings_file_limit bytes. Throws DrawingError (line 0,
// and why, when the file cannot be read).
std::vector<GlyphDrawing> read_glyph_drawings(const std::string& path);

}  // namespace tools
