/*
 * Offers the demonstrations in a pick list and runs the chosen one, until Esc. One table supplies
 * both the list's items and the functions called, so an item's position in the list is what links
 * its name to its screen. The Polish glyphs are loaded before anything is drawn, and the text mode
 * is set again at the end.
 */
#include <new>

#include "base/codepage.h"
#include "kit/cells.h"
#include "kit/fonts.h"
#include "kit/keys.h"
#include "kit/widgets.h"
#include "kit_demo/kit_demo.h"

namespace {

struct Demonstration {
  const char* name;
  void (*show)();
};

// The list keeps pointers to these names, not copies. A new entry here needs no other change: the
// count follows from the table's size.
const Demonstration demonstrations[] = {
    {"Ramki: pięć stylów"_cp, show_frames},
    {"Okna: tworzenie, ruch, zamykanie"_cp, show_windows},
    {"Pytanie TAK/NIE"_cp, show_confirm},
    {"Komunikaty: do lewej, środka, prawej"_cp, show_message_boxes},
    {"Suwaki"_cp, show_scroll_bars},
    {"Edycja wiersza"_cp, show_line_editor},
    {"Pasek postępu: indeks numeru"_cp, show_progress},
    {"Zanikanie palety"_cp, show_palette_fade},
    {"Obrazek Gfx w trybie 320x200"_cp, show_picture},
};
const std::uint8_t demonstration_count = sizeof demonstrations / sizeof demonstrations[0];

void draw_menu() {
  draw_backdrop(" Brolik 7 - zestaw ekranowy w akcji "_cp, "~\x18\x19~ wybór   ~Enter~ pokaż   ~Esc~ koniec"_cp);
  put_note(3, " Pokazy zestawu, na którym stoi numer 7 "_cp);
  put_note(20, " Każdy pokaz kończy klawisz Esc "_cp);
}

}  // namespace

// The list of demonstrations, while the demo runs.
PickList* demonstration_list;

int run_kit_demo(int, char**) {
  load_polish_glyphs();
  clear_screen();
  set_cursor(0);
  demonstration_list = new (std::nothrow) PickList;
  if (demonstration_list) {
    for (std::uint8_t i = 0; i < demonstration_count; ++i) demonstration_list->add(demonstrations[i].name);
    for (;;) {
      // Drawn anew on each round, since a demonstration leaves its own screen behind.
      draw_menu();
      text_attr = 0x07;
      std::uint8_t chosen = demonstration_list->choose(20, 6);
      // Esc also returns the highlighted item, so it must be caught before chosen is used.
      if (key_code == 27) break;
      // Left or Right answer 0: the list opens again.
      if (chosen == 0) continue;
      // Items count from 1, the table from 0: item 9 is demonstrations[8].
      demonstrations[chosen - 1].show();
    }
    delete demonstration_list;
    demonstration_list = nullptr;
  }
  set_text_mode();
  return 0;
}
