/*
 * Appends cursor control sequences to the caller's string, and counts a move's bytes without
 * building it.
 */
#include "hosts/terminal/text/cursor_moves.h"

#include <charconv>

namespace hosts::terminal {

void append_number(std::string& out, unsigned n) {
  char buf[12];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, n);
  out.append(buf, end);
}

namespace {

std::size_t number_length(unsigned n) {
  std::size_t len = 1;
  while (n >= 10) {
    n /= 10;
    ++len;
  }
  return len;
}

}  // namespace

void append_cup(std::string& out, int x, int y) {
  out += "\x1b[";
  if (y != 0) append_number(out, static_cast<unsigned>(y + 1));
  if (x != 0) {
    // Kept even without a row, so the number is read as the column: (4, 0) gives ESC [ ; 5 H.
    out += ';';
    append_number(out, static_cast<unsigned>(x + 1));
  }
  out += 'H';
}

void append_move(std::string& out, unsigned n, char final) {
  out += "\x1b[";
  if (n != 1) append_number(out, n);
  out += final;
}

// Must agree with append_move: ESC, [ and the final take 3 bytes, so n = 12 takes 5.
std::size_t move_length(unsigned n) { return 3 + (n == 1 ? 0 : number_length(n)); }

}  // namespace hosts::terminal
