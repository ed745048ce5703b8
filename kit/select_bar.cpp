/*
 * Loops drawing the bar, waiting for a key, erasing the bar and moving the selection, until a key
 * ends the choice.
 */
#include "kit/cells.h"
#include "kit/keys.h"
#include "kit/widgets.h"

std::uint8_t select_bar(std::uint8_t first, std::uint8_t last, std::uint8_t top, std::uint8_t count,
                        std::uint8_t initial, std::uint8_t mask) {
  std::uint8_t s = initial;
  for (;;) {
    std::uint8_t row = static_cast<std::uint8_t>(top + s - 1);
    xor_bar(row, first, last, mask);
    read_key();
    // A second XOR with the same mask restores the cells, so row must stay fixed between the two
    // calls.
    xor_bar(row, first, last, mask);
    if (key_extended) {
      if (key_code == key_home)
        s = 1;
      else if (key_code == key_arrow_up)
        s = s == 1 ? count : static_cast<std::uint8_t>(s - 1);
      else if (key_code == key_arrow_left || key_code == key_arrow_right)
        s = 0;
      else if (key_code == key_end)
        s = count;
      else if (key_code == key_arrow_down)
        s = s == count ? 1 : static_cast<std::uint8_t>(s + 1);
    }
    // Enter and Esc are the key byte alone, so extended keys with the codes 13 and 27 stop too.
    if (s == 0 || key_code == key_enter || key_code == key_esc) return s;
  }
}
