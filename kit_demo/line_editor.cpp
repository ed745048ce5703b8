/*
 * Runs edit_line in a window, again and again, and repeats each accepted text below the field
 * until Esc. The same buffer goes into every edit, so the last text taken is the next one offered.
 */
#include <cstring>
#include <new>

#include "base/codepage.h"
#include "kit/cells.h"
#include "kit/keys.h"
#include "kit/widgets.h"
#include "kit/windows.h"
#include "kit_demo/kit_demo.h"

namespace {

const std::uint8_t field_width = 40;
const std::uint8_t window_attr = 0x1F;
const std::uint8_t field_attr = 0x70;

}  // namespace

void show_line_editor() {
  draw_backdrop(" Edycja wiersza "_cp,
                "~Ins~ rozsuń   ~Del~ zsuń   ~Backspace~ cofnij   ~Enter~ przyjmij   ~Esc~ powrót"_cp);
  put_note(3, " edit_line: pierwszy znak zastępuje podany tekst, dalej pisze się na nim "_cp);
  Window* w = new (std::nothrow) Window(10, 7, 60, 10, window_attr, 2, " edit_line "_cp);
  if (!w) return;
  char text[field_width + 1];
  std::strcpy(text, "Zażółć gęślą jaźń"_cp);
  text_attr = window_attr;
  w->write_at(1, 2, "Tekst:"_cp);
  for (;;) {
    text_attr = field_attr;
    // The field starts at column 19, just past the label, which write_at put at 12-17 of the same
    // row 10. The mask turns the field's 0x70 into 0x07 under the cursor.
    edit_line(19, 10, field_width, 0x77, text);
    if (key_code == 27) break;
    // The longest line needs 11 characters before the text, 40 of text, the closing quote and the
    // NUL: 53 of these 56 bytes.
    char line[field_width + 16];
    concat(line, "Przyjęto: «"_cp, text, "»"_cp, "");
    text_attr = window_attr;
    // Blanks the whole inside of row 13 first, or a shorter text would leave the end of a longer
    // one standing.
    fill_chars(11, 13, 68, 13, ' ');
    w->write_at(2, 5, line);
    // The next edit starts from what was taken.
  }
  delete w;
  text_attr = 0x07;
}
