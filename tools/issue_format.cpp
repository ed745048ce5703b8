/*
 * Splits a file's bytes into chunks of lines, packs lines back into a chunk, and converts single
 * lines between code page 852 and UTF-8. Chunks have no index, so the parser finds each one by
 * adding the previous header's text size to its own position. Damage is collected as sentences
 * beside whatever could still be read, while lines too big for a chunk throw. The functions share
 * no state; converting a source line goes character by character through line_byte.
 */
#include "tools/issue_format.h"

#include <cstdio>
#include <stdexcept>

#include "base/codepage.h"
#include "base/utf8.h"
#include "tools/magazine_codes.h"

namespace issue {

namespace {

// The caller makes sure that at + 1 is inside `bytes`. The casts to unsigned char keep bytes from
// 0x80 up from being sign-extended: 2C 01 gives 0x2C + 0x100 = 300.
std::uint16_t read_u16(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1])
                                                                                << 8);
}

std::string hex_code(char32_t c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
  return buf;
}

void put_u16(std::string& out, std::size_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

}  // namespace

// An empty file gives no chunks and no damage. The lines are copied, so the result doesn't depend
// on `bytes` staying alive.
IssueFile parse_issue_file(std::string_view bytes) {
  IssueFile file;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const std::size_t k = file.chunks.size();
    const std::string name = "chunk " + std::to_string(k);
    if (bytes.size() - pos < 4) {
      file.damage.push_back(name + ": header cut short, " + std::to_string(bytes.size() - pos) +
                            " of its 4 bytes at byte " + std::to_string(pos));
      break;
    }
    Chunk c;
    c.offset = pos;
    c.text_size = read_u16(bytes, pos);
    c.line_count = read_u16(bytes, pos + 2);
    pos += 4;
    // A text size beyond the end of the file is cut to what is left, which puts pos at the end and
    // makes this chunk the last.
    c.text_read = std::min<std::size_t>(c.text_size, bytes.size() - pos);
    std::string_view text = bytes.substr(pos, c.text_read);
    pos += c.text_read;

    std::size_t at = 0;
    while (c.lines.size() < c.line_count) {
      std::size_t nul = text.find('\0', at);
      if (nul == std::string_view::npos) break;
      c.lines.emplace_back(text.substr(at, nul - at));
      at = nul + 1;
    }
    // Counts what follows the last line taken, including a tail without its NUL. With text
    // "ab\0c\0" and a line count of 1, `at` stops at 3 and 2 bytes are unused. The next chunk
    // still starts after the whole text.
    c.unused = text.size() - at;

    if (c.text_read < c.text_size)
      file.damage.push_back(name + ": text_size is " + std::to_string(c.text_size) + " but the file ends after " +
                            std::to_string(c.text_read) + " bytes of its text");
    if (c.lines.size() < c.line_count)
      file.damage.push_back(name + ": line_count is " + std::to_string(c.line_count) + " but " +
                            (c.text_read < c.text_size ? "what is left of " : "") + "its text holds " +
                            counted(c.lines.size(), "NUL-terminated line", "NUL-terminated lines"));
    file.chunks.push_back(std::move(c));
  }
  return file;
}

std::string chunk_bytes(const Lines& lines) {
  std::size_t size = 0;
  for (const std::string& line : lines) size += line.size() + 1;
  // Checked before put_u16, which would silently drop the bits above 16. The size includes one NUL
  // a line, so a single line can have at most 65534 characters.
  if (size > chunk_limit || lines.size() > chunk_limit)
    throw std::length_error("a chunk holds at most 65535 bytes of text and 65535 lines");
  std::string out;
  out.reserve(4 + size);
  put_u16(out, size);
  put_u16(out, lines.size());
  for (const std::string& line : lines) {
    out += line;
    out += '\0';
  }
  return out;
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

std::string describe(const Problem& p) { return p.file + (p.line ? ":" + std::to_string(p.line) : "") + ": " + p.what; }

bool source_line_to_cp852(std::string_view utf8, std::string& out, std::vector<std::string>& problems,
                          std::size_t first_column) {
  const std::size_t before = out.size();
  std::size_t i = 0;
  while (i < utf8.size()) {
    const std::size_t start = i;
    std::optional<char32_t> c = ::utf8::next_strict(utf8, i);
    if (!c) return false;
    const std::string shown(utf8.substr(start, i - start));
    // Each character adds exactly one byte to `out`, so the bytes added so far give the column in
    // characters, however many UTF-8 bytes they took.
    const std::string column = std::to_string(out.size() - before + first_column);
    std::optional<std::uint8_t> b = line_byte(*c);
    if (!b) {
      if (*c < 0x20 || *c == 0x7F)
        problems.push_back("control character " + hex_code(*c) + " at column " + column +
                           " (a line is shown byte by byte, so it holds printable characters only)");
      else
        problems.push_back("'" + shown + "' (" + hex_code(*c) + ") at column " + column + " is not in code page 852");
      b = static_cast<std::uint8_t>('?');
    } else if (const tools::MagazineCodes* own = tools::magazine_code(*b)) {
      // brolik.fnt draws the magazine's own glyphs over these letters and signs.
      problems.push_back("'" + shown + "' (" + hex_code(*c) + ") at column " + column + " shows as the " + own->what +
                         " in brolik.fnt");
    }
    out += static_cast<char>(*b);
  }
  return true;
}

}  // namespace issue
