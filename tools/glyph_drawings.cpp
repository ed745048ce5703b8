/*
 * Turns the text of a drawings file into GlyphDrawing records, one line at a time. The parser's
 * state is the row count of the drawing last put in the list: a `glyph` line may only come when
 * that count is 16, and a row of dots only when it is below 16. The first fault ends the parse
 * with a DrawingError, so a caller gets the whole list or nothing.
 */
#include "tools/glyph_drawings.h"

#include <charconv>
#include <optional>

#include "base/codepage.h"
#include "base/host_file.h"
#include "tools/quoted_input.h"

namespace tools {

namespace {

// Taking '\r' off too lets a file with CRLF line ends parse like one without.
std::string_view trim_end(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The whole of `s` must be the number: "0x80" gives 128, while "12x" fails, and so does a bare
// "0x", which is read as decimal and stops at the x. A minus sign is accepted, so the caller
// checks the range.
bool parse_code(std::string_view s, int& code) {
  int base = 10;
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    s.remove_prefix(2);
    base = 16;
  }
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), code, base);
  return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}

}  // namespace

std::vector<GlyphDrawing> parse_glyph_drawings(std::string_view text, const std::string& file) {
  std::vector<GlyphDrawing> out;
  int rows = 16;  // rows of the current drawing so far; 16 when none is open
  // Starting at 16 rows keeps the first call away from out.back() while the list is still empty.
  auto close = [&] {
    if (rows < 16)
      throw DrawingError(file, out.back().line,
                         "glyph " + std::to_string(out.back().code) + " has " + std::to_string(rows) +
                             (rows == 1 ? " row" : " rows") + "; a glyph needs 16");
  };
  int line_no = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t nl = text.find('\n', pos);
    std::string_view line =
        trim_end(text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos));
    pos = nl == std::string_view::npos ? text.size() : nl + 1;
    ++line_no;
    if (line.empty() || line[0] == ';') continue;

    // The word must end here: "glyphs" is no heading and falls through to the row checks.
    if (line.substr(0, 5) == "glyph" && (line.size() == 5 || line[5] == ' ' || line[5] == '\t')) {
      close();
      std::string_view rest = line.substr(5);
      std::size_t start = rest.find_first_not_of(" \t");
      if (start == std::string_view::npos) throw DrawingError(file, line_no, "glyph without a code");
      rest.remove_prefix(start);
      std::string_view code_text = rest.substr(0, rest.find_first_of(" \t"));
      int code = 0;
      if (!parse_code(code_text, code) || code < 0 || code > 255)
        throw DrawingError(file, line_no, "glyph code " + quoted(code_text) + " is not a number 0-255");
      GlyphDrawing drawing{code, {}, 0, file, line_no};
      rest.remove_prefix(code_text.size());
      std::size_t quote = rest.find_first_not_of(" \t");
      // Only a quote right after the code gives the character to show; one further on belongs to
      // the note.
      if (quote != std::string_view::npos && rest[quote] == '"') {
        std::size_t at = quote + 1;
        std::size_t end = rest.find('"', at);
        // Decoding moves `at` past one character, which must bring it exactly to the closing
        // quote; with two characters between the quotes it stops short and the line is refused.
        char32_t c = end == std::string_view::npos ? 0 : utf8::next_lenient(rest, at);
        if (end == std::string_view::npos || at != end || c == 0 || c == 0xFFFD)
          throw DrawingError(file, line_no, "the character to show goes in double quotes, one character: \"b\"");
        drawing.shows = c;
      }
      out.push_back(std::move(drawing));
      rows = 0;
      continue;
    }

    bool dots = line.size() == 8 && line.find_first_not_of("#.") == std::string_view::npos;
    if (rows == 16) {
      throw DrawingError(file, line_no,
                         dots ? "a 17th row, or a row before the first 'glyph CODE' line"
                              : "expected 'glyph CODE' or a row of 8 dots ('#' or '.')");
    }
    if (!dots)
      throw DrawingError(file, line_no,
                         "row " + std::to_string(rows + 1) + " of glyph " + std::to_string(out.back().code) +
                             " is not 8 dots of '#' or '.': " + quoted(line));
    std::uint8_t bits = 0;
    // The leftmost dot is the highest bit: "...##..." sets 0x10 and 0x08, giving 0x18.
    for (int x = 0; x < 8; ++x)
      if (line[static_cast<std::size_t>(x)] == '#') bits = static_cast<std::uint8_t>(bits | (0x80 >> x));
    out.back().rows[static_cast<std::size_t>(rows++)] = bits;
  }
  // No `glyph` line follows the last drawing, so its row count is checked here.
  close();
  return out;
}

std::vector<GlyphDrawing> read_glyph_drawings(const std::string& path) {
  std::string why;
  const std::optional<std::string> text = base::read_regular_file(path, &why, drawings_file_limit);
  if (!text) throw DrawingError(path, 0, why == "missing" ? "cannot read the file" : "cannot read the file: " + why);
  return parse_glyph_drawings(*text, path);
}

}  // namespace tools
