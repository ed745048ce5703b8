// The issue's lines in the sources and in the files: a line of the files as UTF-8, a UTF-8 source
// line as the files' code page 852 bytes (with what it cannot hold), and the problems the issue's
// commands tell, with their file and line. The files' layout is formats/issue_file.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace issue {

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

// What is said of a line that ends in CR, as Windows' editors end them.
inline constexpr const char* carriage_return_problem = "ends in a carriage return (the sources have LF line ends)";

// A problem a file repeats on `count` lines, told once at its first: "what; so do 4 more lines".
std::string repeated(const std::string& what, std::size_t count);

// "1 line", "2 lines": a count with its noun.
std::string counted(std::size_t n, const char* one, const char* many);

}  // namespace issue
