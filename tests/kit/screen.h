// The whole text screen as a person sees it, for comparing screens in the kit's tests: a copy of
// the 80x25 cells, and a dump of it as text and attributes, one line a row, so that a failing
// comparison shows the rows that differ.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "machine/pc.h"
#include "tests/support/screen_text.h"

namespace test {

using Cells = std::array<std::uint8_t, 80 * 25 * 2>;

inline Cells screen_cells() {
  Cells cells;
  std::memcpy(cells.data(), pc::text_memory(), cells.size());
  return cells;
}

// Row by row: the 80 characters, a bar, then the 80 attributes in hex.
inline std::string dump(const Cells& cells) {
  std::string out;
  for (int r = 0; r < 25; ++r) {
    char label[8];
    std::snprintf(label, sizeof label, "%2d ", r);
    out += label;
    out += row_text(cells.data(), r);
    out += " | ";
    for (int c = 0; c < 80; ++c) {
      char hex[3];
      std::snprintf(hex, sizeof hex, "%02X", cells[r * 160 + c * 2 + 1]);
      out += hex;
    }
    out += '\n';
  }
  return out;
}

inline std::string screen_dump() { return dump(screen_cells()); }

// A busy background: every cell a different letter and colour, so that a cell put back in the
// wrong place or not at all shows.
inline void paint_background() {
  std::uint8_t* mem = pc::text_memory();
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 80; ++c) {
      mem[r * 160 + c * 2] = static_cast<std::uint8_t>('A' + (c * 7 + r * 3) % 26);
      mem[r * 160 + c * 2 + 1] = static_cast<std::uint8_t>(0x10 + (c * 5 + r * 11) % 0xE0);
    }
}

// `base` with the w x h rectangle of `from` at (fc, fr) copied to (tc, tr).
inline Cells with_rect(Cells base, const Cells& from, int fc, int fr, int w, int h, int tc, int tr) {
  for (int i = 0; i < h; ++i)
    for (int j = 0; j < w; ++j)
      for (int b = 0; b < 2; ++b) base[(tr + i) * 160 + (tc + j) * 2 + b] = from[(fr + i) * 160 + (fc + j) * 2 + b];
  return base;
}

// Columns first .. first+count-1 of row r of `cells`, as a snapshot holds them: the text, and
// the attributes as lower-case hex pairs.
inline std::string row_text(const Cells& cells, int r, int first, int count) {
  return row_text(cells.data(), r, first, count);
}
inline std::string row_attrs(const Cells& cells, int r, int first, int count) {
  return row_attrs(cells.data(), r, first, count);
}

// n copies of a one-character UTF-8 string.
inline std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

}  // namespace test
