/*
 * Checks that row 0 of code_rows matches the glyphs' loading codes in order.
 */
#include <gtest/gtest.h>

#include "data/code_rows.h"
#include "data/polish_glyphs.h"

namespace {

TEST(CodeRows, Latin2RowIsWhereTheViewerLoadsTheLetters) {
  for (int g = 0; g < 18; ++g) EXPECT_EQ(code_rows[0][g], polish_codes[g]) << "glyph " << g;
}

}  // namespace
