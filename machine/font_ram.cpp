/*
 * Fills the glyph table from given bitmaps or the ROM font.
 */
#include "machine/font_ram.h"

#include "machine/rom_font.h"

namespace machine {

void FontRam::load(const std::uint8_t* bitmaps, unsigned count, unsigned first, unsigned bytes_per_glyph) {
  // With 8-row bitmaps, rows 0-7 of each cell are copied and 8-15 zeroed.
  for (unsigned i = 0; i < count && first + i < 256; ++i)
    for (unsigned row = 0; row < 16; ++row)
      bytes_[(first + i) * 16 + row] = row < bytes_per_glyph ? bitmaps[i * bytes_per_glyph + row] : 0;
  ++generation_;
}

void FontRam::load_rom() {
  bytes_ = rom_font;
  ++generation_;
}

}  // namespace machine
