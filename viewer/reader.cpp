/*
 * Shows one article full screen: opens a frame row by row, fades the text in, then scrolls it by
 * keys until Esc. The section picks the issue file and the position in it picks the chunk. The
 * first line shown, top, stays between 0 and n - visible, and the text is redrawn only when last
 * differs from it.
 */
#include <new>

#include "data/contents.h"
#include "kit/cells.h"
#include "kit/dialogs.h"
#include "kit/keys.h"
#include "kit/palette.h"
#include "kit/windows.h"
#include "machine/pc.h"
#include "viewer/issue_files.h"
#include "viewer/menu.h"
#include "viewer/screens.h"

namespace {

// Thumb, track, top end, bottom end; a vertical bar has no left and right ends.
const std::uint8_t reader_bar_chars[6] = {0xAD, 0xAE, 0xAC, 0xAA, 0x20, 0x20};

void write_lines(std::uint16_t top, std::uint16_t visible) {
  for (std::uint16_t i = 0; i < visible; ++i)
    put_clipped(3, static_cast<std::uint8_t>(2 + i), issue_line(static_cast<std::uint16_t>(top + i)), 76);
}

}  // namespace

void read_article(std::uint8_t section, std::uint8_t position, std::uint8_t first) {
  const char* title = article_titles[first + position];
  const char* author = author_names[article_authors[first + position]];

  draw_status_line(2, 24, 0x71, 0x7F);
  std::uint16_t n = load_chunk(section, position);
  std::uint16_t top = 0;
  std::uint16_t last = 1;
  // Rows 2 to 22 hold 21 lines. For a shorter text n - visible is 0, so no key can scroll it.
  std::uint16_t visible = n < 21 ? n : 21;

  for (std::uint8_t r = 2; r <= 23; ++r) {
    wait_retrace();
    text_attr = 0x0A;
    draw_box(0, 1, 79, r, 2);
    text_attr = 0x0E;
    put_string(2, 1, title);
    put_aligned(77, r, 'r', author);
    pc::delay(20);
  }

  // Stays null when the text fits or the allocation fails, hence the test before its use. A longer
  // text gives top n - 20 values, 0 to n - 21.
  ScrollBar* bar = nullptr;
  if (n > visible)
    bar = new (std::nothrow) ScrollBar(79, 2, 20, static_cast<std::int32_t>(n - 20), 0, reader_bar_chars);

  text_attr = 0x05;
  screen_palette.set_register(5, 0, 0, 0);
  write_lines(0, visible);
  for (std::uint8_t v = 0; v <= 47; ++v) {
    screen_palette.set_register(5, v, v, v);
    pc::delay(5);
  }

  for (;;) {
    if (last != top) {
      last = top;
      wait_retrace();
      fill_chars(1, 2, 78, 22, ' ');
      write_lines(top, visible);
      if (bar) bar->set_position(top);
    }
    read_key();
    switch (key_code) {
      case key_tab:
        // Goes round attributes 1 to 15, leaving out 0, black on black.
        text_attr = text_attr == 15 ? 1 : static_cast<std::uint8_t>(text_attr + 1);
        // No top can reach 0xFFFF, so this forces a redraw in the new colour.
        last = 0xFFFF;
        break;
      case key_home: top = 0; break;
      case key_arrow_up:
        if (top > 0) --top;
        break;
      case key_pgup: top = top > visible ? static_cast<std::uint16_t>(top - visible) : 0; break;
      case key_end: top = static_cast<std::uint16_t>(n - visible); break;
      case key_arrow_down:
        if (top < n - visible) ++top;
        break;
      case key_pgdn:
        // With n = 50, top 20 goes to 41 and is cut to 29. The sum fits in 16 bits, as top is at
        // most 65535 - 21.
        top = static_cast<std::uint16_t>(top + visible);
        if (top > n - visible) top = static_cast<std::uint16_t>(n - visible);
        break;
      default: break;
    }
    if (key_code == key_esc) break;
  }
  delete bar;
}
