// A screen as its layout lays it out, built cell by cell (characters as code page 852 bytes, and
// their attributes), to compare with what the headless machine shows.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "hosts/headless/snapshot.h"
#include "tests/support/screen_text.h"

namespace test {

struct ScreenModel {
  std::uint8_t ch[25][80];
  std::uint8_t at[25][80];

  // Every cell the same character and attribute.
  void fill(std::uint8_t c, std::uint8_t a) {
    for (int r = 0; r < 25; ++r)
      for (int x = 0; x < 80; ++x) ch[r][x] = c, at[r][x] = a;
  }
  void put(int c, int r, const char* s, std::uint8_t a) {
    for (; *s; ++s, ++c) ch[r][c] = static_cast<std::uint8_t>(*s), at[r][c] = a;
  }
  // Each '~' switches between a and h and takes no cell.
  void put_highlighted(int c, int r, const char* s, std::uint8_t a, std::uint8_t h) {
    std::uint8_t now = a;
    for (; *s; ++s)
      if (*s == '~')
        now = now == a ? h : a;
      else
        ch[r][c] = static_cast<std::uint8_t>(*s), at[r][c++] = now;
  }
  // A double frame with its inside blank, all in one attribute.
  void box(int l, int t, int r, int b, std::uint8_t a) {
    for (int y = t; y <= b; ++y)
      for (int x = l; x <= r; ++x) {
        bool top = y == t, bottom = y == b, left = x == l, right = x == r;
        ch[y][x] = top && left       ? 0xC9
                   : top && right    ? 0xBB
                   : bottom && left  ? 0xC8
                   : bottom && right ? 0xBC
                   : top || bottom   ? 0xCD
                   : left || right   ? 0xBA
                                     : ' ';
        at[y][x] = a;
      }
  }
  void xor_span(int r, int first, int last, std::uint8_t mask) {
    for (int x = first; x <= last; ++x) at[r][x] ^= mask;
  }

  // Row r as the screen's cells would hold it, then as text and as hex pairs.
  std::array<std::uint8_t, 160> cells(int r) const {
    std::array<std::uint8_t, 160> out;
    for (int x = 0; x < 80; ++x) out[2 * x] = ch[r][x], out[2 * x + 1] = at[r][x];
    return out;
  }
  std::string text(int r) const { return row_text(cells(r).data(), 0); }
  std::string attrs(int r) const { return row_attrs(cells(r).data(), 0); }
  void expect_shown_in(const hosts::headless::Snapshot& s) const {
    for (int r = 0; r < 25; ++r) {
      EXPECT_EQ(s.text[r], text(r)) << "row " << r;
      EXPECT_EQ(s.attr[r], attrs(r)) << "row " << r;
    }
  }
};

}  // namespace test
