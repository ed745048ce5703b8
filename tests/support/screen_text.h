// The text screen as a person reads it, for every test that looks at one: a row of cells (a
// character byte and an attribute byte each, 160 bytes a row, as text memory and cell images hold
// them) as UTF-8 with each byte shown as its code page 852 character, its attributes as hex pairs,
// and columns cut out of a row that is already text (a snapshot's, one character a column).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/codepage.h"
#include "base/utf8.h"

namespace test {

// Columns first .. first+count-1 of row r of `cells`, as text.
inline std::string row_text(const std::uint8_t* cells, int r, int first = 0, int count = 80) {
  std::string out;
  for (int c = first; c < first + count; ++c) utf8::append(out, codepage::cp852[cells[r * 160 + c * 2]]);
  return out;
}

// The attributes of the same columns as lower-case hex pairs, as a snapshot holds them.
inline std::string row_attrs(const std::uint8_t* cells, int r, int first = 0, int count = 80) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string out;
  for (int c = first; c < first + count; ++c) {
    const std::uint8_t a = cells[r * 160 + c * 2 + 1];
    out += hex[a >> 4];
    out += hex[a & 15];
  }
  return out;
}

// Columns first .. first+count-1 of a row of text, one character a column; the row may end sooner.
inline std::string columns(std::string_view row, int first, int count) {
  std::string out;
  std::size_t at = 0;
  for (int c = 0; c < first + count && at < row.size(); ++c) {
    const char32_t ch = utf8::next_lenient(row, at);
    if (c >= first) utf8::append(out, ch);
  }
  return out;
}

// The attributes of those columns in a row of hex pairs.
inline std::string attr_columns(std::string_view row, int first, int count) {
  return std::string(row.substr(static_cast<std::size_t>(first) * 2, static_cast<std::size_t>(count) * 2));
}

// The number of characters (columns) in a row of text.
inline int column_count(std::string_view row) {
  int n = 0;
  for (std::size_t at = 0; at < row.size(); ++n) utf8::next_lenient(row, at);
  return n;
}

}  // namespace test
