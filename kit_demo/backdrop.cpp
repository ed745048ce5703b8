/*
 * Paints the screen the demonstrations draw on: a shaded field between a title bar on row 0 and a
 * key line on row 24, plus centred notes over it.
 */
#include "kit/cells.h"
#include "kit_demo/kit_demo.h"

namespace {

const std::uint8_t bar_attr = 0x70;       // black on grey
const std::uint8_t key_attr = 0x74;       // red on grey
const std::uint8_t backdrop_attr = 0x19;  // light blue on blue
const std::uint8_t note_attr = 0x1F;      // white on blue
const std::uint8_t shade = 0xB0;          // ░

}  // namespace

void draw_backdrop(const char* title, const char* keys) {
  fill_chars(0, 1, 79, 23, shade);
  fill_attrs(0, 1, 79, 23, backdrop_attr);
  fill_chars(0, 0, 79, 0, ' ');
  fill_attrs(0, 0, 79, 0, bar_attr);
  fill_chars(0, 24, 79, 24, ' ');
  fill_attrs(0, 24, 79, 24, bar_attr);
  // put_aligned takes no attribute, so the colour goes in through text_attr and the caller's value
  // is put back afterwards.
  std::uint8_t old = text_attr;
  text_attr = bar_attr;
  put_aligned(40, 0, 'c', title);
  put_highlighted(1, 24, key_attr, keys);
  text_attr = old;
}

void put_note(std::uint8_t row, const char* text) {
  std::uint8_t old = text_attr;
  text_attr = note_attr;
  put_aligned(40, row, 'c', text);
  text_attr = old;
}
