#include "apps/magazine_reading.h"

#include <cstdint>

#include "base/codepage.h"
#include "data/background_pattern.h"
#include "data/name_logo.h"

namespace {

// Frames, shades and blocks say nothing to a listener: the text inside them does.
bool is_drawing(char32_t c) { return (c >= 0x2500 && c <= 0x259F) || c == 0x25A0; }

machine::ScreenReading make_reading() {
  machine::ScreenReading r{};
  for (int code = 0; code < 256; ++code) r[code] = is_drawing(codepage::cp852[code]) ? 0 : codepage::cp852[code];
  r[0] = 0;
  // The background pattern and the pieces of the name picture (issue/font/pattern.txt,
  // name_logo.txt): letters and corners in the font, decoration on the screen.
  for (std::uint8_t code : background_pattern) r[code] = 0;
  for (const char* row : name_logo)
    for (const char* c = row; *c; ++c)
      if (*c != ' ') r[static_cast<std::uint8_t>(*c)] = 0;
  // The reader's scroll bar (scroll_bar.txt) and the game's blocks (blocks.txt).
  for (int code : {170, 172, 173, 174, 229, 230, 231, 232}) r[code] = 0;
  // The game's key symbols (keys.txt) are drawn over two letters of the code page.
  r[137] = U'←';
  r[138] = U'→';
  return r;
}

}  // namespace

const machine::ScreenReading& magazine_reading() {
  static const machine::ScreenReading reading = make_reading();
  return reading;
}
