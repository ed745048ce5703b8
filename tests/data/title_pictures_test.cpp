/*
 * Checks the shape of the name logo and the background pattern rather than exact logo bytes: which
 * codes may occur, how the columns group into letters, and what hangs below them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "data/background_pattern.h"
#include "data/name_logo.h"

namespace {

// The cast matters where char is signed: codes 233 to 248 would otherwise compare as negative
// numbers.
std::uint8_t at(int row, int col) { return static_cast<std::uint8_t>(name_logo[row][col]); }

TEST(NameLogo, TenRowsOfSixtySpacesAndPieces) {
  for (int r = 0; r < 10; ++r) {
    // Stops the test before a short row could be read past its end.
    ASSERT_EQ(std::strlen(name_logo[r]), 60u) << r;
    for (int c = 0; c < 60; ++c) {
      std::uint8_t ch = at(r, c);
      EXPECT_TRUE(ch == ' ' || (ch >= 233 && ch <= 248)) << r << "," << c << ": " << int(ch);
    }
  }
}

TEST(NameLogo, SixLettersInRowsZeroToEight) {
  // Columns with a piece in rows 0-8, taken as runs parted by empty columns: one run a letter.
  std::vector<std::pair<int, int>> letters;
  for (int c = 0; c < 60; ++c) {
    bool used = false;
    for (int r = 0; r < 9; ++r) used = used || at(r, c) != ' ';
    if (!used) continue;
    // A used column right after the last run extends it; any gap starts a new one. Columns 3, 4, 5
    // and 7 give the runs 3-5 and 7-7.
    if (!letters.empty() && letters.back().second == c - 1)
      letters.back().second = c;
    else
      letters.push_back({c, c});
  }
  ASSERT_EQ(letters.size(), 6u);
  // Every letter reaches from the top row to the bottom one.
  for (auto [first, last] : letters) {
    bool top = false, bottom = false;
    for (int c = first; c <= last; ++c) {
      top = top || at(0, c) != ' ';
      bottom = bottom || at(8, c) != ' ';
    }
    EXPECT_TRUE(top && bottom) << first;
  }
}

TEST(NameLogo, RowNineHoldsSingleCharactersHangingUnderTheLetters) {
  int hanging = 0;
  for (int c = 0; c < 60; ++c) {
    if (at(9, c) == ' ') continue;
    ++hanging;
    EXPECT_NE(at(8, c), ' ') << c;
    // The edge columns have one neighbour only, so each side is guarded separately.
    if (c > 0) {
      EXPECT_EQ(at(9, c - 1), ' ') << c;
    }
    if (c < 59) {
      EXPECT_EQ(at(9, c + 1), ' ') << c;
    }
  }
  EXPECT_GT(hanging, 0);
}

TEST(BackgroundPattern, TheSixPatternGlyphsThenASpace) {
  const std::uint8_t want[7] = {128, 129, 130, 131, 132, 133, 32};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(background_pattern[i], want[i]) << i;
}

}  // namespace
