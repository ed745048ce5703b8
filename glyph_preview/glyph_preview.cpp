#include "glyph_preview/glyph_preview.h"

#include <cstdint>

#include "base/codepage.h"
#include "data/background_pattern.h"
#include "data/name_logo.h"
#include "kit/cells.h"
#include "kit/fonts.h"
#include "kit/palette.h"
#include "machine/pc.h"
#include "viewer/issue_files.h"

namespace {

void set_dac(std::uint8_t reg, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  pc::outp(0x3C8, reg);
  pc::outp(0x3C9, r);
  pc::outp(0x3C9, g);
  pc::outp(0x3C9, b);
}

}  // namespace

void draw_glyph_preview() {
  load_polish_glyphs();
  load_font_file(issue_files[0]);
  clear_screen();
  set_cursor(0);

  // The background pattern in red over rows 13-23, cycling on across row ends from row 13's start.
  text_attr = 0x0C;
  int index = 0;
  for (int row = 13; row < 24; ++row)
    for (int col = 0; col < 80; ++col) {
      put_char(static_cast<std::uint8_t>(col), static_cast<std::uint8_t>(row), background_pattern[index]);
      index = index == 6 ? 0 : index + 1;
    }

  // The name picture where the title screen draws it, in the red it fades in to (here through
  // colour 4, which nothing else on this screen uses).
  set_dac(colour_registers[4], 62, 0, 0);
  text_attr = 0x04;
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j < 60; ++j)
      if (name_logo[i][j] != ' ')
        put_char(static_cast<std::uint8_t>(10 + j), static_cast<std::uint8_t>(2 + i),
                 static_cast<std::uint8_t>(name_logo[i][j]));

  // The reader's frame with its scroll bar over the right frame line: top end, track, thumb,
  // bottom end.
  text_attr = 0x0A;
  const std::uint8_t left = 50, right = 79, top = 14, bottom = 23;
  for (std::uint8_t c = left + 1; c < right; ++c) {
    put_char(c, top, 205);
    put_char(c, bottom, 205);
  }
  for (std::uint8_t r = top + 1; r < bottom; ++r) {
    put_char(left, r, 186);
    fill_chars(left + 1, r, right - 1, r, ' ');
    put_char(right, r, 174);
  }
  put_char(left, top, 201);
  put_char(right, top, 187);
  put_char(left, bottom, 200);
  put_char(right, bottom, 188);
  put_char(right, top + 1, 172);
  put_char(right, top + 4, 173);
  put_char(right, bottom - 1, 170);
  text_attr = 0x07;
  put_string(left + 2, top + 1, "Tekst artykułu, obok pasek"_cp);
  put_string(left + 2, top + 2, "przewijania na ramce.     "_cp);

  // Blocks of the game, two columns a cell: settled ones in a row and a stack, a falling piece.
  const std::uint8_t falling[] = {229, 230, 0}, settled[] = {231, 232, 0};
  const std::uint8_t colours[] = {0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F};
  for (int i = 0; i < 8; ++i) {
    text_attr = colours[i % 6];
    put_string(static_cast<std::uint8_t>(4 + 2 * i), 22, reinterpret_cast<const char*>(settled));
    if (i < 3) put_string(static_cast<std::uint8_t>(4 + 2 * i), 21, reinterpret_cast<const char*>(settled));
  }
  text_attr = 0x0E;
  put_string(12, 18, reinterpret_cast<const char*>(falling));
  put_string(14, 18, reinterpret_cast<const char*>(falling));
  put_string(16, 18, reinterpret_cast<const char*>(falling));
  put_string(14, 19, reinterpret_cast<const char*>(falling));

  // The game's help line with the Left, Right and Down key symbols.
  const char help[] = {' ', ' ', '~', char(137), ' ', char(138), ' ', char(25), '\0'};
  text_attr = 0x71;
  fill_chars(0, 24, 79, 24, ' ');
  fill_attrs(0, 24, 79, 24, 0x71);
  put_highlighted(0, 24, 0x7F, help);
  put_highlighted(7, 24, 0x7F, "~ - ruch klocka    ~SPACJA~ - obrót klocka    ~ESC~ - opuszczenie gry"_cp);
}
