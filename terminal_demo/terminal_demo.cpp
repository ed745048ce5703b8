/*
 * Draws a fixed text screen, then loops on DOS key reads and shows each key's bytes in hex until
 * Esc breaks the loop. Colour passes through the shared text_attr, set ahead of each piece drawn,
 * while fill_attrs is handed its attribute directly. The picture replaces text mode altogether, so
 * coming back from it runs the whole screen setup again, font included.
 */
#include "terminal_demo/terminal_demo.h"

#include <unistd.h>

#include <cstring>
#include <fstream>

#include "base/codepage.h"
#include "data/polish_glyphs.h"
#include "kit/cells.h"
#include "kit/keys.h"
#include "machine/pc.h"

namespace {

void load_polish_letters() {
  for (int i = 0; i < 18; ++i) pc::load_user_font(polish_glyphs[i], 1, polish_codes[i], 0, 16);
}

// Both corners are inclusive and the edge loops stop short of them, so the box (2, 4, 40, 7)
// leaves columns 3-39 of rows 5 and 6 free for text.
void draw_box(std::uint8_t left, std::uint8_t top, std::uint8_t right, std::uint8_t bottom) {
  for (std::uint8_t c = left + 1; c < right; ++c) {
    put_char(c, top, 0xCD);
    put_char(c, bottom, 0xCD);
  }
  for (std::uint8_t r = top + 1; r < bottom; ++r) {
    put_char(left, r, 0xBA);
    put_char(right, r, 0xBA);
  }
  put_char(left, top, 0xC9);
  put_char(right, top, 0xBB);
  put_char(left, bottom, 0xC8);
  put_char(right, bottom, 0xBC);
}

void draw_screen() {
  set_text_mode();
  // Setting mode 3 puts the ROM font back, so the letters are loaded after it; the other way round
  // they would be lost.
  load_polish_letters();
  set_cursor(0);
  text_attr = 0x1E;
  fill_chars(0, 0, 79, 0, ' ');
  fill_attrs(0, 0, 79, 0, 0x1E);
  put_aligned(40, 0, 'c', "Brolik terminal test");
  text_attr = 0x0F;
  put_string(2, 2, "Zażółć gęślą jaźń"_cp);
  text_attr = 0x0B;
  draw_box(2, 4, 40, 7);
  put_string(4, 5, "Box of double lines"_cp);
  text_attr = 0x8C;
  put_string(4, 6, "blink");
  // The sixteen text colours as full blocks, each over its number.
  for (std::uint8_t i = 0; i < 16; ++i) {
    text_attr = i;
    put_string(static_cast<std::uint8_t>(2 + i * 4), 9, "\xDB\xDB\xDB");
    text_attr = 0x07;
    put_string(static_cast<std::uint8_t>(2 + i * 4), 10, number_text(i, 10, 2));
  }
  text_attr = 0x07;
  put_string(2, 12, "key:");
  text_attr = 0x70;
  fill_chars(0, 24, 79, 24, ' ');
  fill_attrs(0, 24, 79, 24, 0x70);
  put_string(1, 24, "Esc: end   g: picture   any other key: its DOS bytes");
}

void show_key(const std::uint8_t* bytes, int count) {
  static constexpr char hex[] = "0123456789ABCDEF";
  char text[16] = "";
  int at = 0;
  for (int i = 0; i < count; ++i) {
    if (i) text[at++] = ' ';
    text[at++] = hex[bytes[i] >> 4];
    text[at++] = hex[bytes[i] & 15];
  }
  text[at] = 0;
  text_attr = 0x0A;
  // A two-byte key shows five characters; without the clearing, a one-byte key after it would
  // leave the old tail standing.
  fill_chars(7, 12, 30, 12, ' ');
  fill_attrs(7, 12, 30, 12, 0x0A);
  put_string(7, 12, text);
}

void show_picture() {
  pc::set_video_mode(0x13);
  // A ramp of 64 reds and 64 blues in DAC registers 0-127, drawn as diagonal bands.
  pc::outp(0x3C8, 0);
  for (int i = 0; i < 128; ++i) {
    pc::outp(0x3C9, static_cast<std::uint8_t>(i < 64 ? i : 0));
    pc::outp(0x3C9, 0);
    pc::outp(0x3C9, static_cast<std::uint8_t>(i < 64 ? 0 : i - 64));
  }
  std::uint8_t* fb = pc::frame_buffer();
  // x + y reaches 518, and 518 / 4 = 129 wraps to 1, so the pixels stay within the 128 registers
  // loaded above.
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) fb[y * 320 + x] = static_cast<std::uint8_t>((x + y) / 4 % 128);
  pc::dos_read_key();
  draw_screen();
}

}  // namespace

int run_terminal_demo(int argc, char** argv) {
  // Written once the program runs: the terminal is taken over and its signals are held by then,
  // so a test that signals the process id it reads finds the host ready for it.
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--pid-file") == 0) std::ofstream(argv[i + 1]) << ::getpid() << "\n";
  draw_screen();
  for (;;) {
    std::uint8_t bytes[2];
    bytes[0] = pc::dos_read_key();
    int count = 1;
    // A first byte of 0 announces an extended key whose scan code is the next read: F1 gives 00
    // 3B.
    if (bytes[0] == 0) bytes[count++] = pc::dos_read_key();
    if (count == 1 && bytes[0] == 27) break;
    if (count == 1 && bytes[0] == 'g') {
      show_picture();
      continue;
    }
    show_key(bytes, count);
  }
  set_text_mode();
  pc::write_stdout("terminal-demo: do widzenia, zażółć gęślą jaźń\r\n"_cp);
  return 0;
}
