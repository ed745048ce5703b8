// The issue data files brl1.dat ... brl8.dat: chunks of NUL-ended code page 852 lines, each after
// a 4-byte header (text size, line count; unsigned 16-bit little-endian). No file header, no
// chunk table, no trailer. Reading (with what is wrong with a damaged file), writing, and the
// conversion of their lines from and to UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace issue {

// Lines as the files hold them: code page 852 bytes, without the NUL.
using Lines = std::vector<std::string>;

// What a 16-bit header field can say: bytes of text, and lines, in one chunk.
inline constexpr std::size_t chunk_limit = 65535;

struct Chunk {
  std::size_t offset = 0;       // of the header in the file
  std::uint16_t text_size = 0;  // as the header says
  std::uint16_t line_count = 0;
  Lines lines;                // the NUL-ended lines found, at most line_count
  std::size_t text_read = 0;  // bytes of text the file holds, less than text_size if it is cut
  std::size_t unused = 0;     // bytes of text after the last counted line, never looked at
};

struct IssueFile {
  std::vector<Chunk> chunks;        // every chunk with a whole header, in file order
  std::vector<std::string> damage;  // what is wrong, one sentence each; empty for a sound file
};

// Splits a file into its chunks and says what is wrong with it: a header cut short, a text
// shorter than its text_size, fewer NUL-ended lines than line_count.
IssueFile parse_issue_file(std::string_view bytes);

// One chunk of these lines, header and text. The lines must fit the 16-bit fields.
std::string chunk_bytes(const Lines& lines);

// A line of the files as UTF-8, each byte as the screen shows it (bytes 1-31 as the PC's graphic
// symbols).
std::string line_to_utf8(std::string_view cp852);

// The byte that holds `c` in a line, or nothing. Control characters have none: a line is drawn
// byte by byte, so a tab or a carriage return would show as a symbol. The section sign is 0xF5,
// the code page's own (0x15 shows the same sign, and is never written).
std::optional<std::uint8_t> line_byte(char32_t c);

// One thing wrong with a source: the file, the line (from 1; 0 for the file as a whole), what.
struct Problem {
  std::string file;
  std::size_t line = 0;
  std::string what;
};
// "file:line: what", or "file: what".
std::string describe(const Problem& p);

// One line of a UTF-8 source as the line's code page 852 bytes, into `out`. Each character that a
// line cannot hold (a control character, one outside code page 852, one that brolik.fnt draws as
// one of the magazine's own shapes) is told in `problems`, with its column from 1, and shows as
// '?'. False, with `out` partly written, when the line is not strict UTF-8. `first_column` is
// the column of the line's first character, for a piece of a longer line.
bool source_line_to_cp852(std::string_view utf8, std::string& out, std::vector<std::string>& problems,
                          std::size_t first_column = 1);

// "1 line", "2 lines": a count with its noun.
std::string counted(std::size_t n, const char* one, const char* many);

}  // namespace issue
