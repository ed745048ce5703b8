#include "kit/windows.h"

#include <new>

#include "kit/cells.h"

const std::uint8_t frame_styles[5][6] = {
    {0xDA, 0xC0, 0xBF, 0xD9, 0xB3, 0xC4}, {0xC9, 0xC8, 0xBB, 0xBC, 0xBA, 0xCD}, {0xD5, 0xD4, 0xB8, 0xBE, 0xB3, 0xCD},
    {0xD6, 0xD3, 0xB7, 0xBD, 0xBA, 0xC4}, {0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB},
};

// The original counted with 8-bit counters, which never pass a bound of 255; int counters stop
// there instead (no caller goes past the screen).
void draw_frame(std::uint8_t left, std::uint8_t top, std::uint8_t right, std::uint8_t bottom, std::uint8_t style) {
  const std::uint8_t* e = frame_styles[style - 1];
  for (int r = top; r <= bottom; ++r) {
    put_char(left, static_cast<std::uint8_t>(r), e[4]);
    put_char(right, static_cast<std::uint8_t>(r), e[4]);
  }
  for (int c = left; c <= right; ++c) {
    put_char(static_cast<std::uint8_t>(c), top, e[5]);
    put_char(static_cast<std::uint8_t>(c), bottom, e[5]);
  }
  put_char(left, top, e[0]);
  put_char(left, bottom, e[1]);
  put_char(right, top, e[2]);
  put_char(right, bottom, e[3]);
}

void draw_box(std::uint8_t left, std::uint8_t top, std::uint8_t right, std::uint8_t bottom, std::uint8_t style) {
  draw_frame(left, top, right, bottom, style);
  // A box without inside blanks nothing: the inclusive fills write nothing when the inside's
  // right column is left of its left one (or its bottom above its top).
  if (right - left < 2 || bottom - top < 2) return;
  std::uint8_t l = static_cast<std::uint8_t>(left + 1), t = static_cast<std::uint8_t>(top + 1);
  std::uint8_t r = static_cast<std::uint8_t>(right - 1), b = static_cast<std::uint8_t>(bottom - 1);
  fill_chars(l, t, r, b, ' ');
  fill_attrs(l, t, r, b, text_attr);
}

namespace {

std::uint8_t* new_image(std::uint8_t w, std::uint8_t h) {
  return static_cast<std::uint8_t*>(pc::mem_alloc(w * h * 2 + 2));
}

}  // namespace

Window::Window(std::uint8_t c, std::uint8_t r, std::uint8_t w, std::uint8_t h, std::uint8_t attr, std::uint8_t style,
               const char* title) {
  if (c + w > 80) w = static_cast<std::uint8_t>(80 - c);
  if (r + h > 25) h = static_cast<std::uint8_t>(25 - r);
  col = c;
  row = r;
  width = w;
  height = h;
  saved = new_image(w, h);
  // A window that cannot save what it covers draws nothing: its destruction could not undo it.
  if (!saved) return;
  save_cells(c, r, w, h, saved);
  std::uint8_t right = static_cast<std::uint8_t>(c + w - 1), bottom = static_cast<std::uint8_t>(r + h - 1);
  draw_box(c, r, right, bottom, style);
  put_string(static_cast<std::uint8_t>(c + 2), r, title);
  fill_attrs(c, r, right, bottom, attr);
}

Window::~Window() {
  if (!saved) return;
  restore_cells(col, row, saved);
  pc::mem_free(saved);
}

namespace {

// The exchange both moves share: the window's look goes to the new place and the old background
// comes back. The old background is put back before the new one is saved, so a move onto an
// overlapping place still leaves the right background behind.
void move_window(Window& w, std::uint8_t c, std::uint8_t r) {
  if (!w.saved) return;
  std::uint8_t* look = new_image(w.width, w.height);
  // Without the temporary image the look cannot be carried over: the window stays where it was.
  if (!look) return;
  save_cells(w.col, w.row, w.width, w.height, look);
  restore_cells(w.col, w.row, w.saved);
  w.col = c;
  w.row = r;
  save_cells(c, r, w.width, w.height, w.saved);
  restore_cells(c, r, look);
  pc::mem_free(look);
}

}  // namespace

void Window::move_to(std::uint8_t c, std::uint8_t r) {
  if (c + width > 80) c = static_cast<std::uint8_t>(80 - width);
  if (r + height > 25) r = static_cast<std::uint8_t>(25 - height);
  move_window(*this, c, r);
}

void Window::move_by(std::int8_t dx, std::int8_t dy) {
  // The new place is formed in 8 bits and read as signed, as the original did: a sum of 128 or
  // more reads as negative and stops at 0 too.
  std::int8_t c = static_cast<std::int8_t>(static_cast<std::uint8_t>(col + dx));
  std::int8_t r = static_cast<std::int8_t>(static_cast<std::uint8_t>(row + dy));
  if (c < 0) c = 0;
  if (r < 0) r = 0;
  if (c + width > 80) c = static_cast<std::int8_t>(80 - width);
  if (r + height > 25) r = static_cast<std::int8_t>(25 - height);
  move_window(*this, static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(r));
}

void Window::write_at(std::uint8_t x, std::uint8_t y, const char* s) {
  // A window that drew nothing writes nothing either: it could not take the text away again.
  if (!saved) return;
  put_string(static_cast<std::uint8_t>(col + x + 1), static_cast<std::uint8_t>(row + y + 1), s);
}

void Window::write_line(char align, std::uint8_t line, const char* s) {
  if (!saved) return;
  std::uint8_t r = static_cast<std::uint8_t>(row + line + 1);
  if (align == 'l')
    put_aligned(static_cast<std::uint8_t>(col + 1), r, 'l', s);
  else if (align == 'c')
    put_aligned(static_cast<std::uint8_t>(col + width / 2), r, 'c', s);
  else if (align == 'r')
    put_aligned(static_cast<std::uint8_t>(col + width - 2), r, 'r', s);
}
