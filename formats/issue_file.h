// The issue data files brl1.dat ... brl8.dat: chunks of NUL-ended code page 852 lines, each after
// a 4-byte header (text size, line count; unsigned 16-bit little-endian). No file header, no
// chunk table, no trailer. The layout's one description: its sizes, reading a header, splitting a
// file into its chunks (with what is wrong with a damaged one), and writing a chunk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace issue {

// A chunk's header: text_size at bytes 0-1, line_count at bytes 2-3.
inline constexpr std::size_t header_size = 4;

// What a 16-bit header field can say: bytes of text, and lines, in one chunk.
inline constexpr std::size_t chunk_limit = 65535;

// The chunks the viewer reaches: load_chunk's chunk number is one byte.
inline constexpr std::size_t reachable_chunks = 256;

// The most of a file the viewer reads: its 256 chunks, each of the largest size. Past it no byte is
// ever read, so a larger file is no issue's, and a reader need not take more.
inline constexpr std::size_t largest_file = reachable_chunks * (header_size + chunk_limit);

// The fields of the header at `header` (header_size bytes).
constexpr std::uint16_t header_text_size(const std::uint8_t* header) {
  return static_cast<std::uint16_t>(header[0] | header[1] << 8);
}
constexpr std::uint16_t header_line_count(const std::uint8_t* header) {
  return static_cast<std::uint16_t>(header[2] | header[3] << 8);
}

// Lines as the files hold them: code page 852 bytes, without the NUL.
using Lines = std::vector<std::string>;

struct Chunk {
  std::size_t offset = 0;       // of the header in the file
  std::uint16_t text_size = 0;  // as the header says
  std::uint16_t line_count = 0;
  Lines lines;                // the NUL-ended lines found, at most line_count
  std::size_t text_read = 0;  // bytes of text the file holds, less than text_size if it is cut
  std::size_t unused = 0;     // bytes of text after the last counted line, never looked at
};

struct IssueFile {
  std::vector<Chunk> chunks;        // every chunk with a whole header, in file order, 256 at most
  std::vector<std::string> damage;  // what is wrong, one sentence each; empty for a sound file
};

// Splits a file into its chunks and says what is wrong with it: a header cut short, a text
// shorter than its text_size, fewer NUL-ended lines than line_count, bytes after chunk 255.
IssueFile parse_issue_file(std::string_view bytes);

// Whether `bytes` is a run of at least one whole chunk (header and text_size bytes of text) that
// ends exactly where the last chunk does: the file's shape, its lines not looked at.
bool is_chunk_run(std::string_view bytes);

// One chunk of these lines, header and text. The lines must fit the 16-bit fields.
std::string chunk_bytes(const Lines& lines);

}  // namespace issue
