/*
 * Reads and writes character and attribute pairs in text memory, each position turned into a byte
 * offset by one formula. The string writers colour with the shared text_attr, so it must be set
 * before they run; put_highlighted flips it on the way and puts it back. Rectangles, bars and
 * saved images are built on the single-cell accessors.
 */
#include "kit/cells.h"

#include <cstring>

#include "machine/pc.h"

std::uint8_t text_attr = 0x07;

namespace {

// The cell's offset in the text segment, formed in 16 bits as the original did.
std::uint16_t cell_offset(std::uint8_t col, std::uint8_t row) {
  // Column 79 of row 24 gives 3998, the last cell; column 80 gives the same offset as column 0 of
  // the next row. Even column 255 of row 255 gives 41310, so the cast loses nothing.
  return static_cast<std::uint16_t>(row * 160 + col * 2);
}

std::uint8_t* cell(std::uint8_t col, std::uint8_t row) { return pc::text_memory() + cell_offset(col, row); }

}  // namespace

std::uint8_t get_char(std::uint8_t col, std::uint8_t row) { return cell(col, row)[0]; }
std::uint8_t get_attr(std::uint8_t col, std::uint8_t row) { return cell(col, row)[1]; }
void set_char(std::uint8_t col, std::uint8_t row, std::uint8_t ch) { cell(col, row)[0] = ch; }
void set_attr(std::uint8_t col, std::uint8_t row, std::uint8_t attr) { cell(col, row)[1] = attr; }

void put_char(std::uint8_t col, std::uint8_t row, std::uint8_t ch) {
  std::uint8_t* p = cell(col, row);
  p[0] = ch;
  p[1] = text_attr;
}

void put_string(std::uint8_t col, std::uint8_t row, const char* s) {
  std::uint8_t* mem = pc::text_memory();
  std::uint16_t at = cell_offset(col, row);
  // The offset wraps in 16 bits, so a very long string returns to the start of the segment instead
  // of running past it.
  for (; *s; ++s) {
    mem[at] = static_cast<std::uint8_t>(*s);
    mem[static_cast<std::uint16_t>(at + 1)] = text_attr;
    at = static_cast<std::uint16_t>(at + 2);
  }
}

void put_highlighted(std::uint8_t col, std::uint8_t row, std::uint8_t highlight, const char* s) {
  // The bits in which the two colours differ, so XOR with them swaps one for the other: 0x07 and
  // 0x0F differ by 0x08.
  std::uint8_t toggle = static_cast<std::uint8_t>(text_attr ^ highlight);
  for (; *s; ++s) {
    if (*s == '~') {
      text_attr ^= toggle;
    } else {
      put_char(col, row, static_cast<std::uint8_t>(*s));
      ++col;
    }
  }
  // This works out to the text_attr of the call's start, so an unpaired '~' does not leave the
  // highlight on for later writers.
  text_attr = static_cast<std::uint8_t>(highlight ^ toggle);
}

void put_aligned(std::uint8_t col, std::uint8_t row, char align, const char* s) {
  std::uint8_t length = static_cast<std::uint8_t>(std::strlen(s));
  std::uint8_t start = col;
  // With col 40, five characters centred start at 38 and cover 38 to 42; four start at 39 and
  // reach 42, the odd cell going to the right. Aligned right, five start at 36.
  if (align == 'c')
    start = static_cast<std::uint8_t>(col + 1 - (length + 1) / 2);
  else if (align == 'r')
    start = static_cast<std::uint8_t>(col - length + 1);
  put_string(start, row, s);
}

// The original ran these with 8-bit counters, which never pass a bound of 255; int counters stop
// there instead (no caller goes past the screen).
void fill_chars(std::uint8_t left, std::uint8_t top, std::uint8_t right, std::uint8_t bottom, std::uint8_t ch) {
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) set_char(static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(r), ch);
}

void fill_attrs(std::uint8_t left, std::uint8_t top, std::uint8_t right, std::uint8_t bottom, std::uint8_t attr) {
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) set_attr(static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(r), attr);
}

void clear_screen() {
  fill_chars(0, 0, 79, 24, ' ');
  // The colour is fixed here; text_attr is neither used nor changed.
  fill_attrs(0, 0, 79, 24, 0x07);
}

// A second call with the same arguments restores the attributes, which is how confirm moves its
// bar. Mask 0x77 turns 0x07 into 0x70.
void xor_bar(std::uint8_t row, std::uint8_t first, std::uint8_t last, std::uint8_t mask) {
  for (int c = first; c <= last; ++c) {
    std::uint8_t col = static_cast<std::uint8_t>(c);
    set_attr(col, row, static_cast<std::uint8_t>(get_attr(col, row) ^ mask));
  }
}

// The size is stored with the cells, so restore_cells needs only a position, which may differ from
// this one. A 10 by 3 block takes 62 bytes.
void save_cells(std::uint8_t col, std::uint8_t row, std::uint8_t width, std::uint8_t height, std::uint8_t* image) {
  image[0] = width;
  image[1] = height;
  std::uint8_t* out = image + 2;
  for (std::uint8_t i = 0; i < height; ++i)
    for (std::uint8_t j = 0; j < width; ++j) {
      std::uint8_t c = static_cast<std::uint8_t>(col + j), r = static_cast<std::uint8_t>(row + i);
      *out++ = get_char(c, r);
      *out++ = get_attr(c, r);
    }
}

void restore_cells(std::uint8_t col, std::uint8_t row, const std::uint8_t* image) {
  std::uint8_t width = image[0], height = image[1];
  const std::uint8_t* in = image + 2;
  for (std::uint8_t i = 0; i < height; ++i)
    for (std::uint8_t j = 0; j < width; ++j) {
      std::uint8_t c = static_cast<std::uint8_t>(col + j), r = static_cast<std::uint8_t>(row + i);
      set_char(c, r, in[0]);
      set_attr(c, r, in[1]);
      in += 2;
    }
}

void set_cursor(std::uint8_t show) { pc::set_cursor_shape(show ? 0x0B0C : 0x2000); }

void set_text_mode() { pc::set_video_mode(3); }
