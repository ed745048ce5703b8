/*
 * Lets the keyboard move a vertical and a horizontal scroll bar in a window until Esc. The arrow
 * and paging keys become a new position for one bar, Home and End for both, and write_positions
 * then shows the two positions as numbers. The loop runs only when the window and both bars could
 * be allocated; the cleanup after it runs either way.
 */
#include <new>

#include "base/codepage.h"
#include "kit/cells.h"
#include "kit/dialogs.h"
#include "kit/keys.h"
#include "kit/windows.h"
#include "kit_demo/kit_demo.h"

namespace {

const std::int32_t positions = 100;
const std::uint8_t scan_home = 71, scan_up = 72, scan_pgup = 73, scan_left = 75, scan_right = 77, scan_end = 79,
                   scan_down = 80, scan_pgdn = 81;
const std::uint8_t inside_attr = 0x1F;

void write_positions(Window* w, const ScrollBar* down, const ScrollBar* across) {
  char line[40], a[4], b[4];
  concat(a, number_text(static_cast<std::uint32_t>(down->pos), 10, 2), "");
  concat(b, number_text(static_cast<std::uint32_t>(across->pos), 10, 2), "");
  concat(line, "pion: "_cp, a, " z 99    poziom: "_cp, b, " z 99"_cp, "");
  text_attr = inside_attr;
  w->write_at(3, 8, line);
}

}  // namespace

void show_scroll_bars() {
  draw_backdrop(" Suwaki "_cp, "~\x18\x19 PgUp PgDn~ pion   ~\x1B\x1A~ poziom   ~Home End~ brzegi   ~Esc~ powrót"_cp);
  Window* w = new (std::nothrow) Window(8, 3, 64, 19, inside_attr, 2, " ScrollBar "_cp);
  ScrollBar* down = new (std::nothrow) ScrollBar(69, 4, 16, positions, 0, scroll_bar_chars);
  ScrollBar* across = new (std::nothrow) ScrollBar(10, 20, 56, positions, 1, scroll_bar_chars);
  if (w && down && across) {
    text_attr = inside_attr;
    w->write_at(3, 2, "Suwak pionowy po prawej, poziomy na dole:"_cp);
    w->write_at(3, 3, "100 położeń każdy, od 0 do 99."_cp);
    w->write_at(3, 5, "Suwak pisze tylko znaki; komórki zostają"_cp);
    w->write_at(3, 6, "w kolorach okna."_cp);
    write_positions(w, down, across);
    for (;;) {
      read_key();
      if (!key_extended && key_code == 27) break;
      // Plain keys are dropped because their codes overlap the scan codes: a typed H is 72, the
      // same as scan_up.
      if (!key_extended) continue;
      // No limit is checked here: from 0, Up asks for -1, and from 95, PgDn asks for 105, so the
      // range is left to set_position.
      if (key_code == scan_up) down->set_position(down->pos - 1);
      if (key_code == scan_down) down->set_position(down->pos + 1);
      if (key_code == scan_pgup) down->set_position(down->pos - 10);
      if (key_code == scan_pgdn) down->set_position(down->pos + 10);
      if (key_code == scan_left) across->set_position(across->pos - 1);
      if (key_code == scan_right) across->set_position(across->pos + 1);
      if (key_code == scan_home) {
        down->set_position(0);
        across->set_position(0);
      }
      if (key_code == scan_end) {
        down->set_position(positions - 1);
        across->set_position(positions - 1);
      }
      write_positions(w, down, across);
    }
  }
  // Deleting a null pointer does nothing, so this also serves when only some of the allocations
  // succeeded.
  delete across;
  delete down;
  delete w;
  text_attr = 0x07;
}
