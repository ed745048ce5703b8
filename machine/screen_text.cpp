/*
 * Reads text cells back as UTF-8 characters, hex attributes or raw attribute bytes. The row
 * functions work on any cell buffer and check no bounds, so the caller keeps row and columns
 * inside it; the functions that take a Machine read its text memory, and only in text mode.
 */
#include "machine/screen_text.h"

#include "base/utf8.h"
#include "machine/machine.h"

namespace machine {

namespace {

constexpr int row_bytes = text_columns * 2;

bool in_text_mode(const Video& v) { return v.mode() != 0x13; }

void append_row(std::string& out, const std::uint8_t* cells, int row, int first, int count,
                const ScreenReading& reading) {
  for (int col = first; col < first + count; ++col) {
    // The character is the even byte of each pair: row 1, column 2 is at 160 + 4 = 164.
    const char32_t c = reading[cells[row * row_bytes + col * 2]];
    utf8::append(out, c == 0 ? U' ' : c);
  }
}

}  // namespace

std::string row_text(const std::uint8_t* cells, int row, int first, int count, const ScreenReading& reading) {
  std::string out;
  append_row(out, cells, row, first, count, reading);
  return out;
}

std::string row_attrs(const std::uint8_t* cells, int row, int first, int count) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string out;
  for (int col = first; col < first + count; ++col) {
    const std::uint8_t a = cells[row * row_bytes + col * 2 + 1];
    // High digit first, so 0x1F becomes "1f".
    out += hex[a >> 4];
    out += hex[a & 0x0F];
  }
  return out;
}

std::string screen_text(const Machine& m, const ScreenReading& reading) {
  const Video& v = m.video();
  if (!in_text_mode(v)) return {};
  std::string out;
  // Room for one byte a character; longer UTF-8 sequences can make the string grow past it.
  out.reserve(text_rows * (text_columns + 1));
  for (int row = 0; row < text_rows; ++row) {
    append_row(out, v.text_memory(), row, 0, text_columns, reading);
    out += '\n';
  }
  return out;
}

std::array<std::uint8_t, text_columns * text_rows> screen_attributes(const Machine& m) {
  std::array<std::uint8_t, text_columns * text_rows> out{};
  const Video& v = m.video();
  if (!in_text_mode(v)) return out;
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = v.text_memory()[i * 2 + 1];
  return out;
}

}  // namespace machine
