// Tables that every other test reads through the same array, checked against values written
// down here on their own: a changed note or glyph row shows.
#include <gtest/gtest.h>

#include <vector>

#include "data/polish_glyphs.h"
#include "data/tunes.h"

namespace {

template <std::size_t N>
std::vector<std::uint16_t> notes(const std::uint16_t (&tune)[N]) {
  return std::vector<std::uint16_t>(tune, tune + N);
}

TEST(Tables, TheFourTunesNoteByNote) {
  EXPECT_EQ(notes(tune_landed), (std::vector<std::uint16_t>{397, 1060, 0}));
  EXPECT_EQ(notes(tune_rows), (std::vector<std::uint16_t>{530, 947, 631, 669, 530, 0}));
  EXPECT_EQ(notes(tune_bonus), (std::vector<std::uint16_t>{265, 335, 397, 530, 669, 530, 397, 335, 256, 0}));
  EXPECT_EQ(notes(tune_speedup), (std::vector<std::uint16_t>{265, 335, 397, 530, 669, 794, 1060, 1339, 1587, 0}));
}

// FNV-1a over the eighteen bitmaps, row by row, as the table stood when the letters were drawn.
TEST(Tables, ThePolishGlyphBitmapsAsDrawn) {
  std::uint64_t h = 14695981039346656037u;
  for (const auto& glyph : polish_glyphs)
    for (std::uint8_t row : glyph) {
      h ^= row;
      h *= 1099511628211u;
    }
  EXPECT_EQ(h, 0x43603aed0802381bu);
}

}  // namespace
