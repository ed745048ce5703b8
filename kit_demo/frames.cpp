/*
 * Draws the kit's five frame styles side by side, each box in its own colours with its number and
 * name inside, then waits for a single key.
 */
#include "base/codepage.h"
#include "kit/cells.h"
#include "kit/keys.h"
#include "kit/windows.h"
#include "kit_demo/kit_demo.h"

namespace {

const char* const style_names[5] = {
    "pojedyncza"_cp, "podwójna"_cp, "boki pojed."_cp, "boki podw."_cp, "pełny blok"_cp,
};
const char* const style_labels[5] = {"Styl 1", "Styl 2", "Styl 3", "Styl 4", "Styl 5"};
const std::uint8_t style_attrs[5] = {0x1E, 0x1F, 0x3F, 0x2F, 0x4E};

}  // namespace

void show_frames() {
  draw_backdrop(" Ramki: pięć stylów draw_box "_cp, "~dowolny klawisz~ powrót"_cp);
  put_note(3, " Pięć stylów ramek zestawu, od 1 do 5 "_cp);
  for (std::uint8_t s = 1; s <= 5; ++s) {
    // Boxes are 15 columns wide with one free column between them: style 1 takes columns 1-15,
    // style 5 takes 65-79. Column left + 7 is the middle of each.
    std::uint8_t left = static_cast<std::uint8_t>(1 + (s - 1) * 16);
    text_attr = style_attrs[s - 1];
    draw_box(left, 6, static_cast<std::uint8_t>(left + 14), 12, s);
    put_aligned(static_cast<std::uint8_t>(left + 7), 8, 'c', style_labels[s - 1]);
    put_aligned(static_cast<std::uint8_t>(left + 7), 10, 'c', style_names[s - 1]);
  }
  put_note(15, " Rogi stylów 3 i 4 to w stronie 852 litery, a dwa z nich, 0xBE i 0xBD, "_cp);
  put_note(16, " niosą polskie ż i Ż: prawe dolne rogi tych ramek pokazują więc litery "_cp);
  text_attr = 0x07;
  read_key();
}
