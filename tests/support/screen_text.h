// The text screen as a person reads it, for every test that looks at one: a row of cells as
// UTF-8 and its attributes as hex pairs (machine/screen_text.h, as snapshots hold them), and
// columns cut out of a row that is already text (a snapshot's, one character a column).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/utf8.h"
#include "machine/screen_text.h"

namespace test {

using machine::row_attrs;
using machine::row_text;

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
