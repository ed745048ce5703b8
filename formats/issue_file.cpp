/*
 * Splits an issue file into chunks and builds a chunk from lines. A chunk is a header of two
 * 16-bit numbers, text size then line count, low byte first, followed by NUL-ended lines.
 * parse_issue_file keeps what it can read and describes problems in file.damage, is_chunk_run only
 * answers yes or no, and chunk_bytes throws if the lines do not fit.
 */
#include "formats/issue_file.h"

#include <algorithm>
#include <stdexcept>

namespace issue {

namespace {

const std::uint8_t* bytes_at(std::string_view bytes, std::size_t at) {
  return reinterpret_cast<const std::uint8_t*>(bytes.data() + at);
}

void put_u16(std::string& out, std::size_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

std::string nul_ended_lines(std::size_t n) {
  return std::to_string(n) + (n == 1 ? " NUL-terminated line" : " NUL-terminated lines");
}

}  // namespace

IssueFile parse_issue_file(std::string_view bytes) {
  IssueFile file;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const std::size_t k = file.chunks.size();
    if (k == reachable_chunks) {
      file.damage.push_back("the file goes on after chunk 255 with " + std::to_string(bytes.size() - pos) +
                            " bytes that no screen reads (the viewer reaches chunks 0-255)");
      break;
    }
    const std::string name = "chunk " + std::to_string(k);
    if (bytes.size() - pos < header_size) {
      file.damage.push_back(name + ": header cut short, " + std::to_string(bytes.size() - pos) + " of its " +
                            std::to_string(header_size) + " bytes at byte " + std::to_string(pos));
      break;
    }
    Chunk c;
    c.offset = pos;
    c.text_size = header_text_size(bytes_at(bytes, pos));
    c.line_count = header_line_count(bytes_at(bytes, pos));
    pos += header_size;
    // Cut to what the file still holds; a chunk cut short this way leaves pos at the end, which
    // ends the outer loop.
    c.text_read = std::min<std::size_t>(c.text_size, bytes.size() - pos);
    std::string_view text = bytes.substr(pos, c.text_read);
    pos += c.text_read;

    std::size_t at = 0;
    while (c.lines.size() < c.line_count) {
      std::size_t nul = text.find('\0', at);
      // A tail without its NUL is not taken as a line: "ab", NUL, "cd" with a count of 2 gives one
      // line and 2 unused bytes.
      if (nul == std::string_view::npos) break;
      c.lines.emplace_back(text.substr(at, nul - at));
      at = nul + 1;
    }
    c.unused = text.size() - at;

    if (c.text_read < c.text_size)
      file.damage.push_back(name + ": text_size is " + std::to_string(c.text_size) + " but the file ends after " +
                            std::to_string(c.text_read) + (c.text_read == 1 ? " byte" : " bytes") + " of its text");
    if (c.lines.size() < c.line_count)
      file.damage.push_back(name + ": line_count is " + std::to_string(c.line_count) + " but " +
                            (c.text_read < c.text_size ? "what is left of " : "") + "its text holds " +
                            nul_ended_lines(c.lines.size()));
    // A chunk with damaged text is kept too, so the chunks after it keep their numbers.
    file.chunks.push_back(std::move(c));
  }
  return file;
}

bool is_chunk_run(std::string_view bytes) {
  std::size_t at = 0;
  int chunks = 0;
  while (at + header_size <= bytes.size()) {
    at += header_size + header_text_size(bytes_at(bytes, at));
    ++chunks;
  }
  // A text size reaching past the end puts at beyond it, and leftover bytes too few for a header
  // leave it short; both fail here, as does empty input.
  return chunks > 0 && at == bytes.size();
}

std::string chunk_bytes(const Lines& lines) {
  std::size_t size = 0;
  for (const std::string& line : lines) size += line.size() + 1;
  // Checked before put_u16, which would silently drop the higher bits.
  if (size > chunk_limit || lines.size() > chunk_limit)
    throw std::length_error("a chunk holds at most 65535 bytes of text and 65535 lines");
  std::string out;
  out.reserve(header_size + size);
  put_u16(out, size);
  put_u16(out, lines.size());
  for (const std::string& line : lines) {
    out += line;
    out += '\0';
  }
  return out;
}

}  // namespace issue
