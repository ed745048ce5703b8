/*
 * Converts lines between the files' code page 852 and UTF-8, and words the messages about what is
 * wrong with them. source_line_to_cp852 decodes a character, asks line_byte for its byte and adds
 * a problem where there is none or where the font draws something else. A caller adds file and
 * line to such a text in a Problem, which describe turns into one printable line.
 */
#include "tools/issue_lines.h"

#include <cstdio>

#include "base/codepage.h"
#include "base/utf8.h"
#include "tools/magazine_codes.h"
#include "tools/quoted_input.h"

namespace issue {

namespace {

std::string hex_code(char32_t c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
  return buf;
}

}  // namespace

// `count` includes the line already told: 5 gives "so do 4 more lines", while 0 and 1 leave the
// text alone.
std::string repeated(const std::string& what, std::size_t count) {
  if (count <= 1) return what;
  return what + (count == 2 ? "; so does 1 more line" : "; so do " + std::to_string(count - 1) + " more lines");
}

std::string counted(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string line_to_utf8(std::string_view cp852) { return codepage::cp852_to_utf8(cp852); }

std::optional<std::uint8_t> line_byte(char32_t c) {
  if (c < 0x20 || c == 0x7F) return std::nullopt;
  if (c == U'§') return 0xF5;
  int b = codepage::cp852_byte(c);
  if (b < 0) return std::nullopt;
  return static_cast<std::uint8_t>(b);
}

// The file's name comes from the sources' folder too: it is shown escaped as what it quotes is.
std::string describe(const Problem& p) {
  // Only the file name is escaped here; `what` goes out as it stands, so text quoted from a source
  // must be escaped when the message is built, as source_line_to_cp852 does.
  std::string told = tools::shown(p.file);
  if (p.line) told.append(":").append(std::to_string(p.line));
  return told.append(": ").append(p.what);
}

bool source_line_to_cp852(std::string_view utf8, std::string& out, std::vector<std::string>& problems,
                          std::size_t first_column) {
  const std::size_t before = out.size();
  std::size_t i = 0;
  while (i < utf8.size()) {
    const std::size_t start = i;
    std::optional<char32_t> c = ::utf8::next_strict(utf8, i);
    // Problems found earlier in the line stay in the list, as do the bytes already added to `out`.
    if (!c) return false;
    const std::string shown(utf8.substr(start, i - start));
    const std::string column = std::to_string(out.size() - before + first_column);
    std::optional<std::uint8_t> b = line_byte(*c);
    if (!b) {
      if (*c < 0x20 || *c == 0x7F)
        problems.push_back("control character " + hex_code(*c) + " at column " + column +
                           " (a line is shown byte by byte, so it holds printable characters only)");
      else
        problems.push_back(tools::quoted(shown) + " (" + hex_code(*c) + ") at column " + column +
                           " is not in code page 852" +
                           (*c == 0xFEFF ? " (a byte order mark: the sources are UTF-8 without one)" : ""));
      b = static_cast<std::uint8_t>('?');
    } else if (const tools::MagazineCodes* own = tools::magazine_code(*b)) {
      // brolik.fnt draws the magazine's own glyphs over these letters and signs.
      problems.push_back(tools::quoted(shown) + " (" + hex_code(*c) + ") at column " + column + " shows as the " +
                         own->what + " in brolik.fnt");
    }
    // A character the font draws differently is reported but keeps its own byte; only one without
    // a byte becomes '?'.
    out += static_cast<char>(*b);
  }
  return true;
}

}  // namespace issue
