#include "kit/cells.h"
#include "kit/keys.h"
#include "kit/widgets.h"

namespace {

const std::uint8_t scan_home = 71, scan_up = 72, scan_left = 75, scan_right = 77, scan_end = 79, scan_down = 80;

}  // namespace

std::uint8_t select_bar(std::uint8_t first, std::uint8_t last, std::uint8_t top, std::uint8_t count,
                        std::uint8_t initial, std::uint8_t mask) {
  std::uint8_t s = initial;
  for (;;) {
    std::uint8_t row = static_cast<std::uint8_t>(top + s - 1);
    xor_bar(row, first, last, mask);
    read_key();
    xor_bar(row, first, last, mask);
    if (key_extended) {
      if (key_code == scan_home)
        s = 1;
      else if (key_code == scan_up)
        s = s == 1 ? count : static_cast<std::uint8_t>(s - 1);
      else if (key_code == scan_left || key_code == scan_right)
        s = 0;
      else if (key_code == scan_end)
        s = count;
      else if (key_code == scan_down)
        s = s == count ? 1 : static_cast<std::uint8_t>(s + 1);
    }
    // Enter and Esc are the key byte alone, so extended keys with the codes 13 and 27 stop too.
    if (s == 0 || key_code == 13 || key_code == 27) return s;
  }
}
