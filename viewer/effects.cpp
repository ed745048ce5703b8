/*
 * Paints the text screen cell by cell: a repeating background, a stored picture that closes in
 * from the four corners, and strings cut to a given width.
 */
#include "data/pictures.h"
#include "kit/cells.h"
#include "kit/keys.h"
#include "machine/pc.h"
#include "viewer/menu.h"
#include "viewer/screens.h"

void fill_background(std::uint8_t attr) {
  text_attr = attr;
  // index runs on across row ends: 80 columns modulo 7 shifts the pattern by 3 from row to row.
  std::uint8_t col = 0, row = 1, index = 0;
  while (row < 24) {
    put_char(col, row, background_pattern[index]);
    if (++index > 6) index = 0;
    if (++col > 79) {
      col = 0;
      ++row;
    }
  }
}

void wipe_in() {
  auto copy = [](std::uint8_t c, std::uint8_t r) {
    const std::uint8_t* cell = menu_image + 2 + (r * 80 + c) * 2;
    set_char(c, r, cell[0]);
    set_attr(c, r, cell[1]);
  };
  // Each i is one diagonal per corner; the last, 51 = 39 + 12, reaches the middle at column 39,
  // row 12.
  for (int i = 0; i <= 51; ++i) {
    wait_retrace();
    for (int j = 0; j <= i; ++j) {
      int d = i - j;
      if (d <= 22) {
        auto c = static_cast<std::uint8_t>(j), c2 = static_cast<std::uint8_t>(79 - j);
        auto r = static_cast<std::uint8_t>(d), r2 = static_cast<std::uint8_t>(24 - d);
        copy(c, r);
        copy(c2, r);
        copy(c, r2);
        copy(c2, r2);
      }
    }
    pc::delay(1);
  }
}

void put_clipped(std::uint8_t col, std::uint8_t row, const char* s, std::uint8_t room) {
  for (std::uint8_t i = 0; i < room && s[i]; ++i)
    put_char(static_cast<std::uint8_t>(col + i), row, static_cast<std::uint8_t>(s[i]));
}
