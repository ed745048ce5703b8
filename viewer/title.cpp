/*
 * Runs the title page from the first logo to the menu's top status line. Text is written once and
 * then faded by changing palette registers alone: on a VGA text screen attributes 0x0C, 0x0E and
 * 0x0F normally show through registers 60, 62 and 63.
 */
#include "base/codepage.h"
#include "data/pictures.h"
#include "kit/cells.h"
#include "kit/keys.h"
#include "kit/palette.h"
#include "machine/pc.h"
#include "viewer/menu.h"
#include "viewer/screens.h"

namespace {

// A picture is drawn without its spaces, so what lies under it shows through.
void draw_picture(const char* const* rows, std::uint8_t height, std::uint8_t width, std::uint8_t col,
                  std::uint8_t row) {
  for (std::uint8_t i = 0; i < height; ++i)
    for (std::uint8_t j = 0; j < width; ++j) {
      char c = rows[i][j];
      if (c != ' ')
        put_char(static_cast<std::uint8_t>(col + j), static_cast<std::uint8_t>(row + i), static_cast<std::uint8_t>(c));
    }
}

}  // namespace

void title_screen() {
  // Black before drawing, so the logos stay unseen until their fades.
  screen_palette.set_register(60, 0, 0, 0);
  screen_palette.set_register(62, 0, 0, 0);
  text_attr = 0x0E;
  draw_picture(name_logo, 10, 60, 10, 2);
  text_attr = 0x0C;
  draw_picture(issue_logo, 8, 29, 39, 15);
  for (std::uint8_t v = 0; v <= 62; ++v) {
    screen_palette.set_register(62, v, 0, 0);
    pc::delay(10);
  }
  for (std::uint8_t v = 0; v <= 62; ++v) {
    screen_palette.set_register(60, 0, v, 0);
    pc::delay(10);
  }
  pc::delay(200);

  screen_palette.set_register(63, 0, 0, 0);
  text_attr = 0x0F;
  put_string(29, 13, "Naciśnij dowolny klawisz"_cp);
  // The prompt pulses from 0 to 63 and back; turning at both ends keeps v within the 6-bit colour
  // range.
  std::uint8_t v = 0;
  int step = 1;
  for (;;) {
    if (poll_key()) break;
    screen_palette.set_register(63, v, v, v);
    v = static_cast<std::uint8_t>(v + step);
    if (v == 63) step = -1;
    if (v == 0) step = 1;
    pc::delay(8);
  }
  screen_palette.set_register(63, 0, 0, 0);

  // Stops at 1 because an unsigned w is never below 0.
  for (std::uint8_t w = 63; w >= 1; --w) {
    screen_palette.set_register(62, w, 0, 0);
    screen_palette.set_register(60, 0, w, 0);
    pc::delay(10);
  }
  fill_background(0x00);
  screen_palette.set_register(60, 63, 0, 0);
  screen_palette.set_register(62, 63, 63, 0);
  screen_palette.set_register(63, 63, 63, 63);

  // Two diagonal fronts start from opposite corners and meet without a gap: by i = 51 row 0 has
  // columns 0 to 51 from one and 52 to 79 from the other.
  for (int i = 0; i <= 51; ++i) {
    wait_retrace();
    for (int j = 0; j <= i && j <= 24; ++j) {
      set_attr(static_cast<std::uint8_t>(i - j), static_cast<std::uint8_t>(j), 0x0C);
      set_attr(static_cast<std::uint8_t>(79 - i + j), static_cast<std::uint8_t>(24 - j), 0x0C);
    }
    pc::delay(1);
  }
  draw_status_line(0, 0, 0x1D, 0x1E);
}
