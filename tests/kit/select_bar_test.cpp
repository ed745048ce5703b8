#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "kit/cells.h"
#include "kit/keys.h"
#include "kit/widgets.h"
#include "tests/kit/screen.h"
#include "tests/support/headless_session.h"

namespace {

// The bar's span, and the rows of items 1 to 5.
const int first_col = 10, last_col = 20, top_row = 5, items = 5;

// Whether the snapshot's attributes are those of `cells`, all 25 rows.
bool same_attrs(const hosts::headless::Snapshot& shot, const test::Cells& cells) {
  for (int r = 0; r < 25; ++r)
    if (shot.attr[r] != test::row_attrs(cells, r, 0, 80)) return false;
  return true;
}

// `background` with the span of the row XORed with the mask.
test::Cells with_bar(test::Cells cells, int row, int first, int last, std::uint8_t mask) {
  for (int c = first; c <= last; ++c) cells[row * 160 + c * 2 + 1] ^= mask;
  return cells;
}

// The item the bar stood on in a snapshot, as a digit: the bar on that item's row and nothing else
// changed; "?" when the screen is not that for any item.
char bar_item(const hosts::headless::Snapshot& shot, const test::Cells& background) {
  for (int item = 1; item <= items; ++item)
    if (same_attrs(shot, with_bar(background, top_row + item - 1, first_col, last_col, 0x77)))
      return static_cast<char>('0' + item);
  return '?';
}

TEST(SelectBar, KeysMoveTheBarAndEndTheChoice) {
  struct Case {
    const char* script;
    std::uint8_t initial;
    std::uint8_t result;
    const char* bars;  // the item under the bar at each key read
    std::uint8_t key_code;
  };
  const Case cases[] = {
      {"Enter", 1, 1, "1", 13},
      {"Up Enter", 1, 5, "15", 13},    // Up on the first wraps to the last
      {"Down Enter", 5, 1, "51", 13},  // and Down on the last to the first
      {"Down Down Up Enter", 2, 3, "2343", 13},
      {"Esc", 3, 3, "3", 27},  // Esc returns the item too; key_code tells
      {"Right", 3, 0, "3", 77},
      {"Down Left", 1, 0, "12", 75},
      {"End Home Enter", 3, 1, "351", 13},
      {"Home End Esc", 2, 5, "215", 27},
      // Other extended keys, and letters with the codes of the arrows, change nothing.
      {"PgDn F1 Ins Del PgUp Enter", 2, 2, "222222", 13},
      {"\"H\" \"P\" \"K\" \"M\" \"G\" \"O\" Enter", 4, 4, "4444444", 13},
      {"Space Tab Backspace \"1\" Enter", 1, 1, "11111", 13},
      // Enter and Esc are the key byte alone: extended keys with those codes end the choice.
      {"Down ext 13", 1, 2, "12", 13},
      {"ext 27", 4, 4, "4", 27},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.script);
    test::HeadlessSession s(k.script);
    test::paint_background();
    test::Cells background = test::screen_cells();
    std::uint8_t result = select_bar(first_col, last_col, top_row, items, k.initial, 0x77);
    EXPECT_EQ(result, k.result);
    EXPECT_EQ(key_code, k.key_code);
    std::string bars;
    for (const auto& shot : s.host.snapshots()) bars += bar_item(shot, background);
    EXPECT_EQ(bars, k.bars);
    EXPECT_TRUE(s.host.script_done());
    // The bar is gone when it returns.
    EXPECT_EQ(test::dump(background), test::screen_dump());
  }
}

TEST(SelectBar, TheMaskIsTheCallers) {
  test::HeadlessSession s("Down Enter");
  test::paint_background();
  test::Cells background = test::screen_cells();
  EXPECT_EQ(select_bar(3, 4, 20, 2, 1, 0x08), 2);
  const auto& shots = s.host.snapshots();
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_TRUE(same_attrs(shots[0], with_bar(background, 20, 3, 4, 0x08)));
  EXPECT_TRUE(same_attrs(shots[1], with_bar(background, 21, 3, 4, 0x08)));
  EXPECT_EQ(test::dump(background), test::screen_dump());
}

}  // namespace
