#include "glipar/glipar.h"

#include "base/codepage.h"
#include "data/code_rows.h"
#include "data/polish_glyphs.h"
#include "machine/pc.h"

// One line on standard output: the DOS C library's text mode ended each line with CR LF.
static void put_line(const char* text) {
  pc::write_stdout(text);
  pc::write_stdout("\r\n");
}

void install_code_page(std::uint8_t row) {
  // The original indexed code_rows unchecked; a row outside 1-4 loads nothing instead of reading past it.
  if (row < 1 || row > 4) return;
  const std::uint8_t* codes = code_rows[row - 1];
  // INT 10h AX=1100h, BH=16, BL=0, CX=1, DX=code, ES:BP=glyph: one BIOS call a letter, in glyph
  // order.
  for (std::uint8_t g = 0; g < 18; ++g) pc::load_user_font(polish_glyphs[g], 1, codes[g], 0, 16);
}

int glipar_main(int argc, char** argv) {
  put_line("GLIPAR - instaluje polskie litery w generatorze znaków VGA."_cp);

  if (argc < 2) {
    put_line("Zamiana kodów na Latin 2."_cp);
    put_line("Parametry dla innych kodów:"_cp);
    put_line("  L - Latin 2"_cp);
    put_line("  M - Mazovia"_cp);
    put_line("  D - DHN"_cp);
    put_line("  W - Windows"_cp);
    install_code_page(1);
    return 0;
  }

  // Only the first character of the first argument counts; the confirmation comes before the
  // glyphs are loaded.
  switch (argv[1][0]) {
    case 'L':
    case 'l':
      put_line("Latin 2 zainstalowany."_cp);
      install_code_page(1);
      break;
    case 'M':
    case 'm':
      put_line("Mazowia zainstalowana."_cp);
      install_code_page(2);
      break;
    case 'D':
    case 'd':
      put_line("DHN zainstalowane."_cp);
      install_code_page(3);
      break;
    case 'W':
    case 'w':
      put_line("Windows zainstalowany."_cp);
      install_code_page(4);
      break;
    default: break;  // any other character: nothing printed, nothing installed
  }
  return 0;
}
