#include <cstring>

#include "kit/cells.h"
#include "kit/keys.h"
#include "kit/widgets.h"

namespace {

void clear_field(char* b, std::uint8_t w, std::uint8_t& p) {
  for (int i = 0; i < w; ++i) b[i] = ' ';
  p = 0;
}

// Cells p to w - 1 one cell right, the last one's character dropping out; a space in cell p.
void open_space(char* b, std::uint8_t w, std::uint8_t p) {
  for (int i = w - 1; i > p; --i) b[i] = b[i - 1];
  // With the cursor past the field the original put the space after it; nothing outside the field is written.
  if (p < w) b[p] = ' ';
}

// Cells p + 1 to w - 1 one cell left; a space in cell w - 1.
void close_space(char* b, std::uint8_t w, std::uint8_t p) {
  for (int i = p; i + 1 < w; ++i) b[i] = b[i + 1];
  // A field of no cells has no cell w - 1: the original wrote the space in front of the buffer.
  if (w > 0) b[w - 1] = ' ';
}

}  // namespace

char* edit_line(std::uint8_t x, std::uint8_t y, std::uint8_t w, std::uint8_t mask, char* b) {
  if (w > 79) w = 79;
  std::uint8_t p = static_cast<std::uint8_t>(std::strlen(b));
  for (int i = p; i < w; ++i) b[i] = ' ';
  std::uint8_t first_key = 1;
  do {
    for (int i = 0; i < w; ++i) put_char(static_cast<std::uint8_t>(x + i), y, static_cast<std::uint8_t>(b[i]));
    // Until the first key the cursor covers the whole text and the cell after it.
    std::uint8_t from = first_key ? x : static_cast<std::uint8_t>(x + p);
    std::uint8_t to = static_cast<std::uint8_t>(x + p);
    xor_bar(y, from, to, mask);
    read_key();
    xor_bar(y, from, to, mask);
    if (key_extended) {
      if (key_code == key_home) {
        p = 0;
      } else if (key_code == key_arrow_left) {
        if (p > 0) p = static_cast<std::uint8_t>(p - 1);
      } else if (key_code == key_arrow_right) {
        if (p < w) p = static_cast<std::uint8_t>(p + 1);
      } else if (key_code == key_end) {
        p = w;
      } else if (key_code == key_ins) {
        open_space(b, w, p);
      } else if (key_code == key_del) {
        if (first_key)
          clear_field(b, w, p);
        else
          close_space(b, w, p);
      }
    } else if (key_code == key_backspace) {
      if (first_key) {
        clear_field(b, w, p);
      } else if (p > 0) {
        p = static_cast<std::uint8_t>(p - 1);
        close_space(b, w, p);
      }
    } else if (key_code != key_enter && key_code != key_esc) {
      if (first_key) clear_field(b, w, p);
      // Typing overwrites; with the cursor after the last cell the character is not taken.
      if (p < w) {
        b[p] = static_cast<char>(key_code);
        p = static_cast<std::uint8_t>(p + 1);
      }
    }
    first_key = 0;
  } while (key_code != key_esc && key_code != key_enter);
  int end = w;
  while (end > 0 && b[end - 1] == ' ') --end;
  b[end] = '\0';
  if (key_code == key_esc) b[0] = '\0';
  return b;
}
