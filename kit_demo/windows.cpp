/*
 * Keeps up to six overlapping windows as a stack that the keyboard works on: Ins opens one on top,
 * Del closes the top one and the arrows move it. The helpers share windows and window_count; the
 * entries below window_count are the open windows, the top one last. Esc leaves the loop, and the
 * windows still open are then closed from the top down.
 */
#include <new>

#include "base/codepage.h"
#include "kit/cells.h"
#include "kit/keys.h"
#include "kit/windows.h"
#include "kit_demo/kit_demo.h"

namespace {

const std::uint8_t most_windows = 6;
const std::uint8_t window_attrs[most_windows] = {0x1F, 0x2F, 0x4F, 0x5F, 0x3F, 0x6F};
const char* const window_titles[most_windows] = {
    " Okno 1 "_cp, " Okno 2 "_cp, " Okno 3 "_cp, " Okno 4 "_cp, " Okno 5 "_cp, " Okno 6 "_cp,
};
const std::uint8_t scan_up = 72, scan_left = 75, scan_right = 77, scan_down = 80, scan_ins = 82, scan_del = 83;

Window* windows[most_windows];
std::uint8_t window_count;

// The top window's place, written inside it.
void write_place(Window* w, std::uint8_t attr) {
  // Two-digit places make 8 + 2 + 9 + 2 = 21 characters and a terminator, which fits the 24.
  char line[24];
  char col[4], row[4];
  concat(col, number_text(w->col, 10, 2), "");
  concat(row, number_text(w->row, 10, 2), "");
  concat(line, "kolumna "_cp, col, ", wiersz "_cp, row, "");
  text_attr = attr;
  w->write_line('c', 2, line);
}

void open_window() {
  if (window_count == most_windows) return;
  std::uint8_t k = window_count;
  std::uint8_t attr = window_attrs[k];
  // The slot number sets the place: k = 0 gives 6 and 3, k = 5 gives 51 and 18. The argument after
  // attr runs from 1 to 5 and starts again, so k = 5 gets 1.
  Window* w = new (std::nothrow) Window(static_cast<std::uint8_t>(6 + 9 * k), static_cast<std::uint8_t>(3 + 3 * k), 28,
                                        7, attr, static_cast<std::uint8_t>(k % 5 + 1), window_titles[k]);
  // The count is still unchanged here, so a failed allocation never leaves a null entry among the
  // open windows.
  if (!w) return;
  windows[window_count++] = w;
  text_attr = attr;
  w->write_line('c', 0, "Okno na wierzchu"_cp);
  w->write_line('c', 1, "strzałki: przesuń"_cp);
  write_place(w, attr);
  w->write_line('c', 4, "Del: zamknij"_cp);
}

void close_window() {
  if (window_count == 0) return;
  delete windows[--window_count];
}

}  // namespace

void show_windows() {
  draw_backdrop(" Okna: tworzenie, ruch, zamykanie "_cp,
                "~Ins~ nowe okno   ~\x1B\x18\x19\x1A~ przesuń   ~Del~ zamknij   ~Esc~ powrót"_cp);
  put_note(22, " Okno zachowuje to, co zakrywa, i oddaje to przy zamknięciu "_cp);
  window_count = 0;
  open_window();
  for (;;) {
    read_key();
    if (!key_extended && key_code == 27) break;
    if (!key_extended) continue;
    if (key_code == scan_ins) {
      open_window();
    } else if (key_code == scan_del) {
      close_window();
    } else if (window_count > 0 &&
               (key_code == scan_up || key_code == scan_down || key_code == scan_left || key_code == scan_right)) {
      Window* w = windows[window_count - 1];
      std::int8_t dx = key_code == scan_left ? -1 : key_code == scan_right ? 1 : 0;
      std::int8_t dy = key_code == scan_up ? -1 : key_code == scan_down ? 1 : 0;
      w->move_by(dx, dy);
      // The colour has the same index as the window because open_window took both from one slot
      // number.
      write_place(w, window_attrs[window_count - 1]);
    }
  }
  // Newest first, so each puts back what was under it.
  while (window_count > 0) close_window();
  text_attr = 0x07;
}
