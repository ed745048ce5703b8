/*
 * Reads text memory, where each cell is a character byte followed by its attribute byte: the
 * characters become UTF-8 lines, the attributes a plain array.
 */
#include "hosts/web/screen_text.h"

#include "base/utf8.h"
#include "machine/machine.h"
#include "machine/video.h"

namespace hosts::web {

using machine::Machine;
using machine::Video;
using machine::text_columns;
using machine::text_rows;

namespace {

bool in_text_mode(const Video& v) { return v.mode() != 0x13; }

}  // namespace

std::string screen_text(const Machine& m, const ScreenReading& reading) {
  const Video& v = m.video();
  if (!in_text_mode(v)) return {};
  const std::uint8_t* cells = v.text_memory();
  std::string out;
  // 25 * 81 = 2025 bytes, enough for US-ASCII; other characters take more, and the string grows.
  out.reserve(text_rows * (text_columns + 1));
  for (int row = 0; row < text_rows; ++row) {
    for (int col = 0; col < text_columns; ++col) {
      // Row 1, column 2 is cell 82, so its code is at byte 164.
      const char32_t c = reading[cells[(row * text_columns + col) * 2]];
      utf8::append(out, c == 0 ? U' ' : c);
    }
    out += '\n';
  }
  return out;
}

std::array<std::uint8_t, 2000> screen_attributes(const Machine& m) {
  std::array<std::uint8_t, 2000> out{};
  const Video& v = m.video();
  if (!in_text_mode(v)) return out;
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = v.text_memory()[i * 2 + 1];
  return out;
}

}  // namespace hosts::web
