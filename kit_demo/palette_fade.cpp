/*
 * Shows the 16 text colours as bars and fades them out and back in through the DAC on each Enter.
 * The screen cells are drawn once; after that only the palette changes.
 */
#include <new>

#include "base/codepage.h"
#include "kit/cells.h"
#include "kit/keys.h"
#include "kit/palette.h"
#include "kit_demo/kit_demo.h"

namespace {

const std::uint8_t fade_step_ms = 12;

void draw_colours() {
  for (std::uint8_t c = 0; c < 16; ++c) {
    // Bars are three columns wide, four apart: colour 0 takes columns 8-10, colour 15 takes 68-70.
    // The solid block 0xDB fills its cell, so only the foreground colour c shows, not the blue
    // behind it.
    std::uint8_t left = static_cast<std::uint8_t>(8 + c * 4);
    text_attr = static_cast<std::uint8_t>(0x10 | c);
    fill_chars(left, 7, static_cast<std::uint8_t>(left + 2), 13, 0xDB);
    fill_attrs(left, 7, static_cast<std::uint8_t>(left + 2), 13, text_attr);
    text_attr = 0x1F;
    put_aligned(static_cast<std::uint8_t>(left + 1), 14, 'c', number_text(c, 10, 0));
  }
  text_attr = 0x07;
}

}  // namespace

void show_palette_fade() {
  draw_backdrop(" Zanikanie palety "_cp, "~Enter~ zgaś i rozjaśnij   ~Esc~ powrót"_cp);
  put_note(3, " Palette: 16 kolorów tekstu, każdy w swoim rejestrze DAC "_cp);
  put_note(17, " fade od poziomu 64 do 0 i z powrotem: 65 kroków po 12 ms w każdą stronę "_cp);
  draw_colours();
  Palette* palette = new (std::nothrow) Palette(16);
  if (!palette) return;
  // The colours as the DAC holds them now are what the fades come back to.
  palette->read_dac(0, 0);
  for (;;) {
    read_key();
    if (!key_extended && key_code == 27) break;
    // An extended key whose code happens to be 13 is not Enter; it is passed over like other keys.
    if (key_extended || key_code != 13) continue;
    // Down and up run as a pair with no key test between them, so Esc leaves the loop only with
    // the colours back at level 64.
    palette->fade(0, 0, 64, 0, fade_step_ms);
    palette->fade(0, 0, 0, 64, fade_step_ms);
  }
  delete palette;
}
