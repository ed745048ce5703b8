#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/codepage.h"
#include "kit/cells.h"
#include "kit/dialogs.h"
#include "tests/kit/failing_new.h"
#include "tests/kit/screen.h"
#include "tests/support/headless_session.h"

namespace {

TEST(MessageBox, SizePlacementAndAlignment) {
  struct Case {
    char align;
    const char* title;               // UTF-8
    std::vector<const char*> lines;  // UTF-8, up to the first empty one
    int col, row;
    std::vector<std::string> box;  // the box's rows as the screen shows them
  };
  const Case cases[] = {
      {'l', "Info", {"abc", "defgh", "ij"}, 38, 11, {"╔═Info╗", "║abc  ║", "║defgh║", "║ij   ║", "╚═════╝"}},
      {'c', "Info", {"abc", "defgh", "ij"}, 38, 11, {"╔═Info╗", "║ abc ║", "║defgh║", "║  ij ║", "╚═════╝"}},
      {'r', "Info", {"abc", "defgh", "ij"}, 38, 11, {"╔═Info╗", "║  abc║", "║defgh║", "║   ij║", "╚═════╝"}},
      // An even widest line centred fills the inside instead of reaching the right frame; the
      // shorter even lines keep the centring that leans one column right.
      {'c', "Ab", {"abcd", "ab", "abc"}, 38, 11, {"╔═Ab═╗", "║abcd║", "║  ab║", "║ abc║", "╚════╝"}},
      {'c',
       "",
       {"Zażółć gęślą", "jaźń"},
       34,
       11,
       {"╔════════════╗", "║Zażółć gęślą║", "║     jaźń   ║", "╚════════════╝"}},
      {'l', "", {"abcd", "ab"}, 38, 11, {"╔════╗", "║abcd║", "║ab  ║", "╚════╝"}},
      {'c', "", {"Gotowe."}, 37, 12, {"╔═══════╗", "║Gotowe.║", "╚═══════╝"}},
      // Four lines: row 12 - 2; any other letter writes the lines nowhere.
      {'l', "", {"a", "b", "c", "d"}, 40, 10, {"╔═╗", "║a║", "║b║", "║c║", "║d║", "╚═╝"}},
      {'x', "", {"a", "b"}, 40, 11, {"╔═╗", "║ ║", "║ ║", "╚═╝"}},
      // The lines end at the first empty one.
      {'l', "", {"one", "", "three"}, 39, 12, {"╔═══╗", "║one║", "╚═══╝"}},
      // No lines at all: a 2 x 2 box.
      {'c', "", {}, 40, 12, {"╔╗", "╚╝"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.align << " " << (k.lines.empty() ? "(none)" : k.lines[0]));
    test::HeadlessSession s("Enter");
    test::paint_background();
    text_attr = 0x07;
    test::Cells background = test::screen_cells();
    std::vector<std::string> lines;
    for (const char* line : k.lines) lines.push_back(*codepage::to_cp852(line));
    std::vector<const char*> list;
    for (const std::string& line : lines) list.push_back(line.c_str());
    list.push_back("");
    std::string title = *codepage::to_cp852(k.title);

    message_box_lines(0x4E, k.align, title.c_str(), list.data());

    ASSERT_EQ(s.host.snapshots().size(), 1u);  // one key read
    const auto& shot = s.host.snapshots()[0];
    int width = int(codepage::to_cp852(k.box[0])->size()), height = int(k.box.size());
    for (int i = 0; i < height; ++i) {
      EXPECT_EQ(test::columns(shot.text[k.row + i], k.col, width), k.box[i]) << "row " << i;
      EXPECT_EQ(test::attr_columns(shot.attr[k.row + i], k.col, width), test::repeat("4e", width)) << "row " << i;
    }
    // Nothing beside or around the box changed.
    for (int r = 0; r < 25; ++r) {
      bool boxed = r >= k.row && r < k.row + height;
      for (auto [first, count] : boxed
                                     ? std::vector<std::pair<int, int>>{{0, k.col}, {k.col + width, 80 - k.col - width}}
                                     : std::vector<std::pair<int, int>>{{0, 80}}) {
        EXPECT_EQ(test::columns(shot.text[r], first, count), test::row_text(background, r, first, count)) << r;
        EXPECT_EQ(test::attr_columns(shot.attr[r], first, count), test::row_attrs(background, r, first, count)) << r;
      }
    }
    EXPECT_EQ(text_attr, 0x4E);
    EXPECT_EQ(test::dump(background), test::screen_dump());
  }
}

TEST(MessageBox, TakesItsLinesAsArgumentsAndReturnsAfterOneKey) {
  test::HeadlessSession s("\"x\" \"y\"");
  test::paint_background();
  test::Cells background = test::screen_cells();
  message_box(0x1F, 'c', "Uwaga"_cp, "Plik nie istnieje."_cp, "Naciśnij klawisz."_cp, "");
  ASSERT_EQ(s.host.snapshots().size(), 1u);
  const auto& shot = s.host.snapshots()[0];
  // Widest 18, two lines: column 40 - 9, row 12 - 1, 20 x 4.
  EXPECT_EQ(test::columns(shot.text[11], 31, 20), "╔═Uwaga════════════╗");
  EXPECT_EQ(test::columns(shot.text[12], 31, 20), "║Plik nie istnieje.║");
  EXPECT_EQ(test::columns(shot.text[13], 31, 20), "║ Naciśnij klawisz.║");
  EXPECT_EQ(test::columns(shot.text[14], 31, 20), "╚══════════════════╝");
  EXPECT_FALSE(s.host.script_done());  // "y" is still to come
  EXPECT_EQ(test::dump(background), test::screen_dump());
}

TEST(MessageBox, WithoutAWindowItStillWaitsForItsKey) {
  test::HeadlessSession s("Enter");
  test::paint_background();
  test::Cells background = test::screen_cells();
  {
    test::FailingNew nothing(0);
    message_box(0x1F, 'l', "", "abc"_cp, "");
  }
  EXPECT_EQ(s.host.snapshots().size(), 1u);
  EXPECT_EQ(text_attr, 0x1F);
  EXPECT_EQ(test::dump(background), test::screen_dump());
}

}  // namespace
