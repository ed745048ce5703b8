#include "kit/fonts.h"

#include <cstdio>
#include <cstdlib>

#include "data/polish_glyphs.h"
#include "machine/host_file.h"
#include "machine/pc.h"

void load_glyph(const std::uint8_t* glyph, std::uint8_t code) { pc::load_user_font(glyph, 1, code, 0, 16); }

void load_polish_glyphs() {
  for (int i = 0; i < 18; ++i) load_glyph(polish_glyphs[i], polish_codes[i]);
}

// 255 glyphs, not 256: the last one of the buffer is never loaded.
void load_font(const std::uint8_t* buffer) { pc::load_user_font(buffer, 255, 0, 0, 16); }

void load_font_file(const char* name) {
  // The original's buffer came from malloc, so past the end of a short file the codes took
  // whatever the heap held; here the buffer starts cleared and those codes come out blank.
  std::uint8_t* buffer = static_cast<std::uint8_t*>(std::calloc(4096, 1));
  if (!buffer) return;
  std::FILE* f = machine::open_regular_file(name);  // a pipe or a device counts as missing
  if (f) {
    std::size_t got = std::fread(buffer, 1, 4096, f);  // a short file fills only what it holds
    (void)got;
    load_font(buffer);
    std::fclose(f);
  }
  std::free(buffer);
}
