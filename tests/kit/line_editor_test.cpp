#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "kit/cells.h"
#include "kit/keys.h"
#include "kit/widgets.h"
#include "tests/kit/screen.h"
#include "tests/support/headless_session.h"

namespace {

const std::uint8_t field_col = 10, field_row = 5, mask = 0x77, attr = 0x1F;

// Runs edit_line on a busy background with the text and keys given, in a buffer with guard bytes
// on both sides of the width + 1 bytes it may use.
struct EditRun {
  EditRun(const char* initial, std::uint8_t width, const char* script) : s(script) {
    test::paint_background();
    background = test::screen_cells();
    text_attr = attr;
    std::size_t room = width + 1u > std::strlen(initial) + 1 ? width + 1u : std::strlen(initial) + 1;
    buffer.assign(room + 2, '#');
    std::memcpy(buffer.data() + 1, initial, std::strlen(initial) + 1);
    returned = edit_line(field_col, field_row, width, mask, buffer.data() + 1);
  }
  std::string text() const { return buffer.data() + 1; }

  test::HeadlessSession s;
  test::Cells background{};
  std::vector<char> buffer;
  char* returned = nullptr;
};

TEST(EditLine, KeysEditTheText) {
  struct Case {
    const char* initial;
    std::uint8_t width;
    const char* script;
    const char* result;
  };
  const Case cases[] = {
      // The first key: a character, Backspace or Del replaces the offered text; others keep it.
      {"abc", 10, "Enter", "abc"},
      {"abc", 10, "\"x\" Enter", "x"},
      {"abc", 10, "Backspace Enter", ""},
      {"abc", 10, "Del Enter", ""},
      {"abc", 10, "Del \"q\" Enter", "q"},
      {"abc", 10, "Home \"x\" Enter", "xbc"},
      {"abc", 10, "Left Enter", "abc"},
      {"abc", 10, "Ins Enter", "abc"},  // a space opened after the text is cut off again
      {"abc", 10, "Esc", ""},
      {"abc", 10, "\"xyz\" Esc", ""},  // after Esc the text is empty whatever was typed
      {"abc", 10, "Home Esc", ""},
      // Moving and typing: typing overwrites the character under the cursor.
      {"abc", 10, "Left \"X\" Enter", "abX"},
      {"abc", 10, "Right \"X\" Enter", "abc X"},
      {"abc", 10, "Home Right Right \"XYZW\" Enter", "abXYZW"},
      {"abc", 10, "Home Left \"X\" Enter", "Xbc"},                  // Left stops at the first cell
      {"abcdefghij", 10, "Right Right \"X\" Enter", "abcdefghij"},  // at the end nothing is taken
      {"abcdefghij", 10, "End \"X\" Enter", "abcdefghij"},
      {"", 3, "\"abcd\" Enter", "abc"},
      {"", 10, "\"a b  \" Enter", "a b"},  // trailing spaces are cut
      {"", 10, "\"   \" Enter", ""},
      // Del closes up, Backspace deletes the character before the cursor, Ins opens a space.
      {"abcdef", 10, "Home Right Del Enter", "acdef"},
      {"abcdef", 10, "Home Right Right Backspace Enter", "acdef"},
      {"abcdef", 10, "Home Backspace Enter", "abcdef"},  // nothing before the first cell
      {"abcdef", 10, "Left Backspace Backspace Enter", "abcf"},
      {"abcdefghij", 10, "End Backspace Enter", "abcdefghi"},
      {"abcdefghij", 10, "End Backspace \"Z\" Enter", "abcdefghiZ"},  // the cursor is on the last cell
      {"abc", 10, "Home Right Ins \"X\" Enter", "aXbc"},
      {"abcdefghij", 10, "Home Ins Enter", " abcdefghi"},  // the last character drops out
      {"abcdefghij", 10, "Home Ins Ins \"12\" Enter", "12abcdefgh"},
      {"abcdefghij", 10, "End Ins Enter", "abcdefghij"},  // at the end Ins opens nothing
      {"abcdefghij", 10, "Home Del Del Enter", "cdefghij"},
      // Other extended keys do nothing; Enter and Esc are the key byte alone.
      {"abc", 10, "Up Down PgUp F1 \"x\" Enter", "abcx"},
      {"abc", 10, "\"x\" ext 13", "x"},
      {"abc", 10, "\"x\" ext 27", ""},
      // A field of no cells holds nothing; Del and Backspace there write nowhere.
      {"", 0, "\"x\" Del Backspace Ins Del Enter", ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "\"" << k.initial << "\" in " << int(k.width) << ": " << k.script);
    EditRun run(k.initial, k.width, k.script);
    EXPECT_EQ(run.text(), k.result);
    EXPECT_EQ(run.returned, run.buffer.data() + 1);
    EXPECT_TRUE(run.s.host.script_done());
    // Nothing is written outside the width + 1 bytes.
    EXPECT_EQ(run.buffer.front(), '#');
    EXPECT_EQ(run.buffer.back(), '#');
  }
}

TEST(EditLine, AWidthAbove79Is79) {
  std::string keys = "\"" + std::string(85, 'a') + "\" Enter";
  EditRun run("", 100, keys.c_str());
  EXPECT_EQ(run.text(), std::string(79, 'a'));
  EXPECT_EQ(run.s.row(field_row, field_col, 70), std::string(70, 'a'));
}

// The field as shown at each key read: its text, and the columns of the cursor (the cells whose
// attribute is text_attr XORed with the mask, or the background's XORed with it past the field).
struct Shown {
  std::string text;
  int first, last;  // cursor columns
};

Shown shown(const hosts::headless::Snapshot& shot, const test::Cells& background, int width) {
  Shown out{test::columns(shot.text[field_row], field_col, width), -1, -1};
  for (int c = 0; c < 80; ++c) {
    std::uint8_t plain = c >= field_col && c < field_col + width ? attr : background[field_row * 160 + c * 2 + 1];
    std::uint8_t seen =
        static_cast<std::uint8_t>(std::stoi(test::attr_columns(shot.attr[field_row], c, 1), nullptr, 16));
    if (seen == (plain ^ mask)) {
      if (out.first < 0) out.first = c;
      out.last = c;
    } else {
      EXPECT_EQ(seen, plain) << "column " << c;
    }
  }
  return out;
}

TEST(EditLine, TheCursorCoversTheTextUntilTheFirstKey) {
  struct Case {
    const char* initial;
    std::uint8_t width;
    const char* script;
    std::vector<Shown> shots;
  };
  const Case cases[] = {
      {"abc",
       6,
       "Right Left Left \"x\" Enter",
       {{"abc   ", 10, 13}, {"abc   ", 14, 14}, {"abc   ", 13, 13}, {"abc   ", 12, 12}, {"abx   ", 13, 13}}},
      {"", 4, "\"q\" Enter", {{"    ", 10, 10}, {"q   ", 11, 11}}},
      // A full field: the cursor stands on the cell after it.
      {"abcd", 4, "Backspace Enter", {{"abcd", 10, 14}, {"    ", 10, 10}}},
      {"abcd", 4, "End Backspace Enter", {{"abcd", 10, 14}, {"abcd", 14, 14}, {"abc ", 13, 13}}},
      // Right goes as far as the cell after the field, and no further.
      {"abcd",
       4,
       "Home Right Right Right Right Right Enter",
       {{"abcd", 10, 14},
        {"abcd", 10, 10},
        {"abcd", 11, 11},
        {"abcd", 12, 12},
        {"abcd", 13, 13},
        {"abcd", 14, 14},
        {"abcd", 14, 14}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "\"" << k.initial << "\": " << k.script);
    EditRun run(k.initial, k.width, k.script);
    const auto& shots = run.s.host.snapshots();
    ASSERT_EQ(shots.size(), k.shots.size());
    for (std::size_t i = 0; i < shots.size(); ++i) {
      SCOPED_TRACE(i);
      Shown got = shown(shots[i], run.background, k.width);
      EXPECT_EQ(got.text, k.shots[i].text);
      EXPECT_EQ(got.first, k.shots[i].first);
      EXPECT_EQ(got.last, k.shots[i].last);
    }
    // Afterwards the field shows the text as it was last drawn, in text_attr, without the cursor;
    // the cell after it is the background's again.
    test::Cells want = run.background;
    for (int i = 0; i < k.width; ++i) {
      want[field_row * 160 + (field_col + i) * 2] = static_cast<std::uint8_t>(k.shots.back().text[i]);
      want[field_row * 160 + (field_col + i) * 2 + 1] = attr;
    }
    EXPECT_EQ(test::dump(want), test::screen_dump());
  }
}

}  // namespace
