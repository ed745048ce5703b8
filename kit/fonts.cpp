#include "kit/fonts.h"

#include <cstdio>
#include <cstring>

#include "data/polish_glyphs.h"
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
  std::uint8_t* buffer = static_cast<std::uint8_t*>(pc::mem_alloc(4096));
  if (!buffer) return;
  std::memset(buffer, 0, 4096);
  std::FILE* f = pc::open_file(name);
  if (f) {
    std::size_t got = std::fread(buffer, 1, 4096, f);  // a short file fills only what it holds
    (void)got;
    load_font(buffer);
    pc::close_file(f);
  }
  pc::mem_free(buffer);
}
