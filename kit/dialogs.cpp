#include "kit/dialogs.h"

#include <cstring>
#include <new>

#include "base/codepage.h"
#include "kit/cells.h"
#include "kit/keys.h"
#include "kit/windows.h"

// --- Confirm dialog -------------------------------------------------------------------------

namespace {

// The highlight spans of the two answers on row 13. They are fixed, whatever the window's width.
const std::uint8_t confirm_row = 13;
const std::uint8_t span_first[2] = {29, 40};  // TAK, NIE
const std::uint8_t span_last[2] = {39, 50};

}  // namespace

std::uint8_t confirm(const char* message) {
  std::uint8_t length = static_cast<std::uint8_t>(std::strlen(message));
  std::uint8_t width = 27, col = 26;
  if (length + 1 >= 23) {
    std::uint8_t w = static_cast<std::uint8_t>(length + 5);
    width = static_cast<std::uint8_t>(w + 1);
    col = static_cast<std::uint8_t>(39 - w / 2);
  }
  text_attr = 0x0F;
  Window* window = new (std::nothrow) Window(col, 9, width, 6, 0x0F, 2, "");
  // The original went on writing through a window it did not get; without one there is nothing
  // to ask in, so the answer is the one that changes nothing.
  if (!window) {
    text_attr = 0x07;
    return 0;
  }
  window->write_line('c', 0, message);
  window->write_line('c', 1, "Na pewno?"_cp);
  text_attr = 0x07;
  window->write_line('c', 3, "TAK        NIE"_cp);

  std::uint8_t choice = 0;  // 0 TAK, 1 NIE
  for (;;) {
    xor_bar(confirm_row, span_first[choice], span_last[choice], 0x77);
    read_key();
    xor_bar(confirm_row, span_first[choice], span_last[choice], 0x77);
    // Only the arrows look at the extended flag: the letters compare the key byte alone, so an
    // extended key with the same code answers too (Shift+F1, scan code 84, is "T").
    if ((key_code == key_arrow_left || key_code == key_arrow_right) && key_extended) {
      choice = static_cast<std::uint8_t>(choice ^ 1);
    } else if (key_code == key_enter) {
      break;
    } else if (key_code == 'N' || key_code == 'n' || key_code == key_esc) {
      choice = 1;
      break;
    } else if (key_code == 'T' || key_code == 't') {
      choice = 0;
      break;
    }
  }
  delete window;
  return choice == 0 ? 1 : 0;
}

// --- Scroll bar -----------------------------------------------------------------------------

const std::uint8_t scroll_bar_chars[6] = {0x08, 0xB0, 0x1E, 0x1F, 0x11, 0x10};

ScrollBar::ScrollBar(std::uint8_t c, std::uint8_t r, std::uint8_t length, std::int32_t positions,
                     std::uint16_t orientation, const std::uint8_t* characters) {
  horizontal = orientation;
  span = static_cast<std::int32_t>(length) - 2;
  thumb = 1;
  // Formed in 32 bits and wrapping, as the original's long arithmetic did.
  max_pos = static_cast<std::int32_t>(static_cast<std::uint32_t>(positions) - 1u);
  col = c;
  row = r;
  pos = 0;
  std::memcpy(chars, characters, sizeof chars);
  if (horizontal == 0) {
    std::uint8_t end = static_cast<std::uint8_t>(r + length);
    fill_chars(c, r, c, end, chars[1]);
    set_char(c, r, chars[2]);
    set_char(c, end, chars[3]);
    set_char(c, static_cast<std::uint8_t>(r + 1), chars[0]);
  } else {
    std::uint8_t end = static_cast<std::uint8_t>(c + length);
    fill_chars(c, r, end, r, chars[1]);
    set_char(c, r, chars[4]);
    set_char(end, r, chars[5]);
    set_char(static_cast<std::uint8_t>(c + 1), r, chars[0]);
  }
}

namespace {

void set_bar_cell(const ScrollBar& bar, std::uint8_t ch) {
  if (bar.horizontal == 0)
    set_char(static_cast<std::uint8_t>(bar.col), static_cast<std::uint8_t>(bar.row + bar.thumb), ch);
  else
    set_char(static_cast<std::uint8_t>(bar.col + bar.thumb), static_cast<std::uint8_t>(bar.row), ch);
}

}  // namespace

void ScrollBar::set_position(std::int32_t p) {
  if (p > max_pos) p = max_pos;
  if (p < 0) p = 0;
  set_bar_cell(*this, chars[1]);
  pos = p;
  if (max_pos <= 0) {
    // The original divided by max_pos here, which is 0 or below for fewer than two positions;
    // here the thumb stays on the first track cell, where position 0 puts it anyway.
    thumb = 1;
  } else {
    // The product is formed in 32 bits and wraps; the signed quotient is taken to 16 bits.
    std::int32_t product = static_cast<std::int32_t>(static_cast<std::uint32_t>(p) * static_cast<std::uint32_t>(span));
    thumb = static_cast<std::int16_t>(product / max_pos) + 1;
  }
  set_bar_cell(*this, chars[0]);
}

// --- Message box ----------------------------------------------------------------------------

void message_box_lines(std::uint8_t attr, char align, const char* title, const char* const* lines) {
  std::uint8_t count = 0, widest = 0;
  for (const char* const* line = lines; **line; ++line) {
    std::uint8_t length = static_cast<std::uint8_t>(std::strlen(*line));
    if (length > widest) widest = length;
    count = static_cast<std::uint8_t>(count + 1);
  }
  Window* window = new (std::nothrow)
      Window(static_cast<std::uint8_t>(40 - widest / 2), static_cast<std::uint8_t>(12 - count / 2),
             static_cast<std::uint8_t>(widest + 2), static_cast<std::uint8_t>(count + 2), attr, 2, title);
  text_attr = attr;
  // The original wrote through a window it did not get; without one the box shows nothing but
  // still waits for its key, as its callers expect.
  if (window) {
    for (std::uint8_t j = 0; j < count; ++j) {
      std::uint8_t length = static_cast<std::uint8_t>(std::strlen(lines[j]));
      // The original centred an even line as wide as the widest one column right of the inside,
      // so its last character fell on the right frame; such a line fills the inside exactly.
      if (align == 'c' && length == widest && length % 2 == 0)
        window->write_line('l', j, lines[j]);
      else
        window->write_line(align, j, lines[j]);
    }
  }
  read_key();
  delete window;
}
