/*
 * Runs the main menu: the sections, the articles of the current one and a description of the
 * marked article. Each pass of the loop draws the list, lays two bars, reads one key, takes the
 * bars off and acts on the key. Screens that cover the menu are followed by wipe_in, and a
 * confirmed Esc leads to the closing animation.
 */
#include "viewer/menu.h"

#include "base/codepage.h"
#include "data/contents.h"
#include "kit/cells.h"
#include "kit/dialogs.h"
#include "kit/keys.h"
#include "kit/windows.h"
#include "machine/pc.h"
#include "viewer/game/game.h"
#include "viewer/issue_files.h"
#include "viewer/screens.h"

std::uint8_t menu_image[80 * 25 * 2 + 2];

namespace {

const std::uint8_t closing_colours_table[8] = {0x07, 0x0F, 0x0F, 0x07, 0x07, 0x08, 0x08, 0x00};

void section_bar(std::uint8_t section) { xor_bar(static_cast<std::uint8_t>(section + 2), 3, 21, 0x22); }
void article_bar(std::uint8_t position) { xor_bar(static_cast<std::uint8_t>(position + 2), 29, 76, 0x45); }

// A band of eight columns crosses the screen from left to right, colours[0] at its front and
// colours[7] at its back. The last step, i = 87, gives column 79 its final colour: 87 - 79 - 1 =
// 7.
void closing_animation(const std::uint8_t* colours) {
  for (int i = 0; i <= 87; ++i)
    for (int j = i - 8; j <= i - 1; ++j) {
      if (j >= 0 && j <= 79)
        fill_attrs(static_cast<std::uint8_t>(j), 0, static_cast<std::uint8_t>(j), 24, colours[i - j - 1]);
      pc::delay(2);
    }
  clear_screen();
  pc::delay(300);
}

}  // namespace

void draw_status_line(std::uint8_t index, std::uint8_t row, std::uint8_t attr, std::uint8_t highlight) {
  text_attr = attr;
  put_highlighted(0, row, highlight, status_lines[index]);
}

void draw_description(std::uint8_t article) {
  text_attr = 0x0A;
  fill_chars(5, 20, 60, 22, ' ');
  for (std::uint8_t k = 0; k < 3; ++k)
    put_clipped(5, static_cast<std::uint8_t>(20 + k), issue_line(static_cast<std::uint16_t>(article * 3 + k)), 56);
}

void main_menu() {
  std::uint8_t section = 0;
  std::uint8_t leave = 0;
  std::uint8_t closing_colours[8];
  for (int i = 0; i < 8; ++i) closing_colours[i] = closing_colours_table[i];
  static std::uint8_t list_image[50 * 23 * 2 + 2];

  draw_status_line(1, 24, 0x71, 0x7F);
  text_attr = 0x0E;
  draw_box(2, 1, 22, 10, 2);
  draw_box(2, 19, 63, 23, 2);
  text_attr = 0x0D;
  for (std::uint8_t s = 0; s < 8; ++s) put_string(5, static_cast<std::uint8_t>(s + 2), section_names[s]);
  std::uint8_t position = 0;
  save_cells(0, 0, 80, 25, menu_image);
  // Taken before any list is drawn, but with the right part of the description frame in it;
  // restoring it removes a longer list before a shorter one is drawn.
  save_cells(28, 1, 50, 23, list_image);

  while (!leave) {
    // The help and authors' screens put other chunks in the line buffer, so the descriptions are
    // loaded again on each pass.
    load_chunk(0, 4);
    std::uint8_t first = 0;
    for (std::uint8_t s = 0; s < section; ++s) first = static_cast<std::uint8_t>(first + section_sizes[s]);
    std::uint8_t count = section_sizes[section];

    text_attr = 0x0E;
    draw_box(28, 1, 77, static_cast<std::uint8_t>(count + 2), 2);
    text_attr = 0x0B;
    for (std::uint8_t p = 0; p < count; ++p) {
      std::uint8_t row = static_cast<std::uint8_t>(p + 2);
      put_string(30, row, article_titles[first + p]);
      const char* author = author_names[article_authors[first + p]];
      put_aligned(75, row, 'r', author);
    }
    section_bar(section);
    article_bar(position);
    draw_description(static_cast<std::uint8_t>(first + position));

    read_key();

    // The same XOR again removes the bars. It must run before a key changes section or position,
    // or it would hit other rows.
    section_bar(section);
    article_bar(position);

    switch (key_code) {
      case key_enter:
        read_article(section, position, first);
        wipe_in();
        break;
      case key_esc: leave = confirm("Wyjście"_cp); break;
      case key_space:
        show_authors();
        wipe_in();
        break;
      case key_f1:
        show_help();
        wipe_in();
        break;
      case key_f5:
        fill_background(0x01);
        run_game();
        wipe_in();
        break;
      case key_home: position = 0; break;
      case key_arrow_up:
        if (position > 0) --position;
        break;
      case key_pgup:
        if (section > 0) {
          --section;
          restore_cells(28, 1, list_image);
          position = 0;
        }
        break;
      case key_end: position = static_cast<std::uint8_t>(count - 1); break;
      case key_arrow_down:
        // position stays within 0 to count - 1, so first + position never runs into the next
        // section.
        if (position < count - 1) ++position;
        break;
      case key_pgdn:
        if (section < 7) {
          ++section;
          restore_cells(28, 1, list_image);
          position = 0;
        }
        break;
      default: break;
    }
  }
  closing_animation(closing_colours);
}
