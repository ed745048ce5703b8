/*
 * Shows the help box and the authors' pages, both faded in by changing palette registers under
 * text already on the screen. Help is one box from chunk 6, closed by a key; the authors' pages
 * come from chunk 5 and are browsed by page or line until Esc. Both load into the shared line
 * buffer, so the caller's chunk is gone on return.
 */
#include "base/codepage.h"
#include "kit/cells.h"
#include "kit/keys.h"
#include "kit/palette.h"
#include "kit/windows.h"
#include "machine/pc.h"
#include "viewer/issue_files.h"
#include "viewer/menu.h"
#include "viewer/screens.h"

// The first line of each authors' page in chunk 5, and the end of the last page.
const std::uint16_t author_pages[13] = {0, 23, 46, 69, 92, 115, 156, 179, 202, 225, 248, 277, 300};

namespace {

void grey_60(std::uint8_t v) { screen_palette.set_register(60, v, v, v); }

void write_authors_page(std::uint16_t top) {
  fill_chars(0, 1, 79, 23, ' ');
  for (std::uint16_t i = 0; i < 23; ++i)
    put_clipped(1, static_cast<std::uint8_t>(1 + i), issue_line(static_cast<std::uint16_t>(top + i)), 79);
}

void fade_out_60() {
  for (std::uint8_t v = 48; v >= 1; --v) {
    grey_60(v);
    pc::delay(5);
  }
}

}  // namespace

void show_help() {
  std::uint16_t n = load_chunk(0, 6);
  for (std::uint8_t r = 2; r <= 23; ++r) {
    wait_retrace();
    text_attr = 0x09;
    draw_box(2, 1, 77, r, 2);
    text_attr = 0x0E;
    put_string(4, 1, " Pomoc "_cp);
    pc::delay(20);
  }
  text_attr = 0x05;
  // Colour 5 goes black before the text is written, so the lines only appear as the loop below
  // raises its green.
  screen_palette.set_register(5, 0, 0, 0);
  // The box has room for 20 lines of 72 characters; the original drew longer help unclipped.
  for (std::uint16_t i = 0; i < n && i < 20; ++i) put_clipped(5, static_cast<std::uint8_t>(3 + i), issue_line(i), 72);
  for (std::uint8_t g = 0; g <= 55; ++g) {
    screen_palette.set_register(5, 0, g, 0);
    pc::delay(5);
  }
  read_key();
}

void show_authors() {
  std::uint8_t page = 0;
  std::uint16_t top = 0;
  // Unequal to top, so the first pass takes the fading branch.
  std::uint16_t last = 1;
  load_chunk(0, 5);
  fill_background(0x0C);
  draw_status_line(3, 24, 0x71, 0x7F);
  for (std::uint8_t v = 63; v >= 1; --v) {
    screen_palette.set_register(60, v, 0, 0);
    pc::delay(5);
  }
  fill_chars(0, 1, 79, 23, ' ');
  text_attr = 0x0C;

  for (;;) {
    // Equal after a line step or a key without effect: the page is redrawn at once. A page jump
    // leaves last at the old top and so gets the fade.
    if (last == top) {
      write_authors_page(top);
    } else {
      last = top;
      fade_out_60();
      write_authors_page(top);
      for (std::uint8_t v = 0; v <= 47; ++v) {
        grey_60(v);
        pc::delay(5);
      }
    }
    read_key();
    switch (key_code) {
      case key_home:
        page = 0;
        top = author_pages[0];
        break;
      case key_arrow_up:
        if (top > author_pages[page]) {
          --top;
          last = top;
        }
        break;
      case key_pgup:
        if (page > 0) {
          --page;
          top = author_pages[page];
        }
        break;
      case key_end:
        page = 11;
        top = author_pages[11];
        break;
      case key_arrow_down:
        if (top < author_pages[page + 1] - 23) {
          ++top;
          last = top;
        }
        break;
      case key_pgdn:
        if (page < 11) {
          ++page;
          top = author_pages[page];
        }
        break;
      default: break;
    }
    if (key_code == key_esc) break;
  }
  fade_out_60();
  // Blanked while register 60 is nearly black; setting the red first would show the text again.
  fill_chars(0, 1, 79, 23, ' ');
  screen_palette.set_register(60, 63, 0, 0);
}
