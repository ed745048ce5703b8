/*
 * Checks a list of borrowed strings that opens as a pop-up menu on the 80 x 25 screen and gives
 * back the number of the chosen item, counted from 1, or 0 for none. The session's script supplies
 * the keys, and a snapshot is taken at each key read. That lets a test examine the open window
 * after choose has returned and put the background back. FailingNew makes nothrow allocations fail
 * within its scope, to show that a failed add or choose leaves list and screen as they were.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "base/codepage.h"
#include "kit/cells.h"
#include "kit/keys.h"
#include "kit/widgets.h"
#include "tests/kit/failing_new.h"
#include "tests/kit/screen.h"
#include "tests/support/headless_session.h"

namespace {

struct PickListDeleter {
  void operator()(PickList* p) const { delete p; }
};
using PickListPtr = std::unique_ptr<PickList, PickListDeleter>;

// The texts the list points at, in the order added.
std::vector<const char*> texts(const PickList& list) {
  std::vector<const char*> out;
  for (const PickNode* n = list.head; n; n = n->next) out.push_back(n->text);
  return out;
}

TEST(PickList, AddAppendsAndKeepsTheWidest) {
  test::HeadlessSession s;
  PickListPtr list(new (std::nothrow) PickList);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->count, 0);
  EXPECT_EQ(list->widest, 0);
  EXPECT_EQ(list->head, nullptr);
  // The widest item is counted in code page characters, one byte each, so "Wyjście" is 7. The
  // empty string counts as an item but leaves the width alone.
  const char* items[] = {"abc", "Wyjście"_cp, "", "ab", "0123456789"};
  std::uint8_t widest[] = {3, 7, 7, 7, 10};
  for (int i = 0; i < 5; ++i) {
    list->add(items[i]);
    EXPECT_EQ(list->count, i + 1);
    EXPECT_EQ(list->widest, widest[i]);
  }
  // The list holds the strings themselves, not copies, in the order added.
  EXPECT_EQ(texts(*list), (std::vector<const char*>(items, items + 5)));
}

TEST(PickList, HoldsAtMost255Items) {
  test::HeadlessSession s;
  PickListPtr list(new (std::nothrow) PickList);
  std::vector<std::string> items;
  // The strings are all made before any is added: the list keeps pointers, and a growing vector
  // could move the characters they point at.
  for (int i = 0; i < 300; ++i) items.push_back(std::to_string(i));
  for (const std::string& item : items) list->add(item.c_str());
  // Adds beyond the 255th are dropped, so the last item held is "254" and the number of any item
  // fits the byte that choose returns.
  EXPECT_EQ(list->count, 255);
  std::vector<const char*> held = texts(*list);
  ASSERT_EQ(held.size(), 255u);
  EXPECT_STREQ(held.front(), "0");
  EXPECT_STREQ(held.back(), "254");
}

TEST(PickList, WhatCannotBeAllocatedIsNotThere) {
  test::HeadlessSession s;
  {
    test::FailingNew nothing(0);
    EXPECT_EQ(new (std::nothrow) PickList, nullptr);
  }
  PickListPtr list(new (std::nothrow) PickList);
  list->add("one");
  {
    test::FailingNew nothing(0);
    // The failed add must change neither the count nor the width, and must leave the chain fit for
    // "two" to follow "one".
    list->add("a much longer item");
  }
  list->add("two");
  EXPECT_EQ(list->count, 2);
  EXPECT_EQ(list->widest, 3);
  ASSERT_EQ(texts(*list).size(), 2u);
  EXPECT_STREQ(texts(*list)[1], "two");
}

// A list of n items "item 1", "item 2", ..., with item `long_one` (if any) padded to `widest`
// characters.
struct Items {
  // Items are numbered from 1, so a long_one of 0 pads none. The padding sets the text's exact
  // length, so widest must be no less than the length of any other item for the list's width to
  // equal it.
  Items(int n, int widest = 0, int long_one = 0) {
    for (int i = 1; i <= n; ++i) {
      std::string text = "item " + std::to_string(i);
      if (i == long_one) text.resize(static_cast<std::size_t>(widest), '=');
      strings.push_back(text);
    }
    list.reset(new (std::nothrow) PickList);
    for (const std::string& text : strings) list->add(text.c_str());
  }
  // Declared before the list, so the list, which points into these strings, is destroyed first.
  std::vector<std::string> strings;
  PickListPtr list;
};

// The window takes widest + 4 columns and n + 2 rows, so the last column it can open at is 76 -
// widest and the last row 23 - n. With widest 10, column 66 + 14 ends exactly at the screen's 80.
TEST(PickList, ChooseKeepsTheWindowOnTheScreen) {
  struct Case {
    std::uint8_t c, r;
    int n, widest;
    int col, row;  // where the window opens
  };
  const Case cases[] = {
      {70, 3, 3, 10, 66, 3},   // 70 + 10 passes 76: column 76 - 10
      {66, 3, 3, 10, 66, 3},   // 66 + 10 is 76: stays
      {67, 3, 3, 10, 66, 3},   // 67 + 10 is 77: moves
      {5, 10, 22, 8, 5, 1},    // 10 + 22 passes 23: row 23 - 22
      {5, 1, 22, 8, 5, 1},     // 1 + 22 is 23: stays
      {5, 2, 22, 8, 5, 1},     // 2 + 22 is 24: moves
      {0, 0, 1, 6, 0, 0},      // the top-left corner
      {76, 23, 2, 7, 69, 21},  // both
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << int(k.c) << "," << int(k.r) << ", " << k.n << " items, widest " << k.widest);
    test::HeadlessSession s("Esc");
    Items items(k.n, k.widest, 1);
    ASSERT_EQ(items.list->widest, k.widest);
    test::paint_background();
    test::Cells background = test::screen_cells();
    text_attr = 0x1E;
    // Esc gives back the item under the bar, here the first, and not 0.
    EXPECT_EQ(items.list->choose(k.c, k.r), 1);
    ASSERT_EQ(s.host.snapshots().size(), 1u);
    const auto& shot = s.host.snapshots()[0];
    // The window: widest + 4 wide, n + 2 high, double frame in 0x07 with the items in text_attr
    // two columns right of the frame, and the bar over the whole inside width of item 1.
    int width = k.widest + 4, height = k.n + 2;
    EXPECT_EQ(test::columns(shot.text[k.row], k.col, width), "╔" + test::repeat("═", width - 2) + "╗");
    EXPECT_EQ(test::columns(shot.text[k.row + height - 1], k.col, width), "╚" + test::repeat("═", width - 2) + "╝");
    for (int i = 1; i <= k.n; ++i) {
      SCOPED_TRACE(i);
      std::string text = items.strings[i - 1];
      // In the first case "item 2" has 6 of 10 characters, so pad is 4 and five blanks stand
      // before the right frame.
      int pad = k.widest - int(text.size());
      EXPECT_EQ(test::columns(shot.text[k.row + i], k.col, width), "║ " + text + std::string(pad + 1, ' ') + "║");
      // The bar is the cell's attribute XORed with 0x77: 0x1E turns into 0x69 under the text and
      // 0x07 into 0x70 under the blanks beside it. The frame stays 0x07 in the bar's row too.
      std::string attrs = "07" + std::string(i == 1 ? "70" : "07") +
                          test::repeat(i == 1 ? "69" : "1e", int(text.size())) +
                          test::repeat(i == 1 ? "70" : "07", pad + 1) + "07";
      EXPECT_EQ(test::attr_columns(shot.attr[k.row + i], k.col, width), attrs);
    }
    // Nothing outside the window changed.
    for (int r = 0; r < 25; ++r)
      for (int c = 0; c < 80; ++c) {
        if (r >= k.row && r < k.row + height && c >= k.col && c < k.col + width) continue;
        ASSERT_EQ(test::columns(shot.text[r], c, 1), test::row_text(background, r, c, 1)) << c << "," << r;
        ASSERT_EQ(test::attr_columns(shot.attr[r], c, 1), test::row_attrs(background, r, c, 1)) << c << "," << r;
      }
    EXPECT_EQ(test::dump(background), test::screen_dump());
    EXPECT_EQ(text_attr, 0x1E);
  }
}

TEST(PickList, ChooseReturnsTheChosenItem) {
  struct Case {
    const char* script;
    std::uint8_t result;
  };
  // Enter and Esc both return the bar's item, while Left and Right return 0 wherever the bar
  // stands. The bar wraps: Up from item 1 reaches 4, and four Downs come back to 1.
  const Case cases[] = {
      {"Enter", 1}, {"Down Down Enter", 3},           {"Up Enter", 4}, {"End Esc", 4}, {"Down Right", 0},
      {"Left", 0},  {"Down Down Down Down Enter", 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.script);
    test::HeadlessSession s(k.script);
    Items items(4);
    test::paint_background();
    test::Cells background = test::screen_cells();
    EXPECT_EQ(items.list->choose(10, 5), k.result);
    EXPECT_TRUE(s.host.script_done());
    EXPECT_EQ(test::dump(background), test::screen_dump());
  }
}

TEST(PickList, ChooseWithNothingToShowReturnsZeroAtOnce) {
  struct Case {
    const char* what;
    int items;
    int allocations;  // nothrow allocations that succeed during choose (-1: all)
  };
  const Case cases[] = {
      {"an empty list", 0, -1},
      {"no window", 3, 0},
      {"a window without its cell image", 3, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // This Enter must stay in the script: with nothing on the screen, choose may not take a key.
    test::HeadlessSession s("Enter");
    Items items(k.items);
    test::paint_background();
    test::Cells background = test::screen_cells();
    // Starts at a value no case expects, so the 0 has to come from choose.
    std::uint8_t result = 0xFF;
    if (k.allocations < 0) {
      result = items.list->choose(10, 5);
    } else {
      // Set up only after the items are built, so the allowance is spent inside choose alone: with
      // 1 the window object is allocated and its cell image is not.
      test::FailingNew failing(k.allocations);
      result = items.list->choose(10, 5);
    }
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(s.host.snapshots().empty());  // no key was read
    EXPECT_FALSE(s.host.script_done());
    EXPECT_EQ(test::dump(background), test::screen_dump());
  }
}

}  // namespace
