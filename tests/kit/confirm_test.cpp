#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "base/codepage.h"
#include "kit/cells.h"
#include "kit/dialogs.h"
#include "kit/keys.h"
#include "tests/kit/failing_new.h"
#include "tests/kit/screen.h"
#include "tests/support/headless_session.h"

namespace {

// The highlight spans on row 13, fixed whatever the window's width.
const int tak_first = 29, tak_last = 39, nie_first = 40, nie_last = 50;

std::string hex(std::uint8_t a) {
  char out[3];
  std::snprintf(out, sizeof out, "%02x", a);
  return out;
}

// Runs confirm on a busy background with the keys of the script; the screen must come back.
struct ConfirmRun {
  explicit ConfirmRun(const char* script, const char* message = "Wyjście"_cp) : s(script) {
    test::paint_background();
    text_attr = 0x4C;
    background = test::screen_cells();
    answer = confirm(message);
  }
  test::HeadlessSession s;
  test::Cells background{};
  std::uint8_t answer = 0xFF;
};

// Which answer the highlight stands on in a snapshot, from the attributes of row 13 (TAK, NIE or
// "?" when neither span alone is highlighted).
char highlighted(const hosts::headless::Snapshot& shot, const std::string& plain_row13) {
  auto inverted = [&](int first, int last) {
    for (int c = first; c <= last; ++c) {
      std::uint8_t plain = static_cast<std::uint8_t>(std::stoi(plain_row13.substr(c * 2, 2), nullptr, 16));
      if (test::attr_columns(shot.attr[13], c, 1) != hex(static_cast<std::uint8_t>(plain ^ 0x77))) return false;
    }
    return true;
  };
  auto plain = [&](int first, int last) {
    return test::attr_columns(shot.attr[13], first, last - first + 1) ==
           plain_row13.substr(first * 2, (last - first + 1) * 2);
  };
  if (inverted(tak_first, tak_last) && plain(nie_first, nie_last)) return 'T';
  if (inverted(nie_first, nie_last) && plain(tak_first, tak_last)) return 'N';
  return '?';
}

// Row 13's attributes as hex pairs without a highlight: the window's 0x0F, the answers in 0x07
// ("..": outside the window).
std::string plain_row13(int col, int width, int answers_first) {
  std::string row;
  for (int c = 0; c < 80; ++c) {
    bool in_window = c >= col && c < col + width;
    bool answers = c >= answers_first && c < answers_first + 14;
    row += in_window ? (answers ? "07" : "0f") : "..";
  }
  return row;
}

TEST(Confirm, KeysAndAnswers) {
  struct Case {
    const char* script;
    std::uint8_t answer;
    const char* highlights;  // where the highlight stood at each key read
  };
  const Case cases[] = {
      {"Enter", 1, "T"},
      {"Right Enter", 0, "TN"},
      {"Left Enter", 0, "TN"},
      {"Left Left Enter", 1, "TNT"},
      {"Right Right Right Enter", 0, "TNTN"},
      {"\"n\"", 0, "T"},
      {"\"N\"", 0, "T"},
      {"Esc", 0, "T"},
      {"\"t\"", 1, "T"},
      {"\"T\"", 1, "T"},
      {"Right \"t\"", 1, "TN"},
      {"Right \"T\"", 1, "TN"},
      {"Left \"n\"", 0, "TN"},
      {"Right Esc", 0, "TN"},
      // "K" and "M" are 75 and 77 without the extended flag: no flip.
      {"\"K\" Enter", 1, "TT"},
      {"\"M\" \"K\" Enter", 1, "TTT"},
      {"Right \"K\" Enter", 0, "TNN"},
      // The letters compare the key byte alone: extended keys with those codes answer too.
      {"ext 0x54", 1, "T"},  // Shift+F1, scan code 84 = "T"
      {"Right ext 0x54", 1, "TN"},
      {"ext 0x74", 1, "T"},  // Ctrl+Right, 116 = "t"
      {"ext 0x4E", 0, "T"},  // 78 = "N"
      {"ext 0x6E", 0, "T"},  // Alt+F7, 110 = "n"
      // Keys that mean nothing here change nothing.
      {"Up Down Home Space \"x\" Tab Enter", 1, "TTTTTTT"},
      {"Right F1 \"y\" Enter", 0, "TNNN"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.script);
    ConfirmRun run(k.script);
    EXPECT_EQ(run.answer, k.answer);
    std::string plain = plain_row13(26, 27, 33);
    std::string seen;
    for (const auto& shot : run.s.host.snapshots()) seen += highlighted(shot, plain);
    EXPECT_EQ(seen, k.highlights);
    EXPECT_TRUE(run.s.host.script_done());
    EXPECT_EQ(text_attr, 0x07);
    EXPECT_EQ(test::dump(run.background), test::screen_dump());
  }
}

TEST(Confirm, WindowLayoutFollowsTheMessage) {
  struct Case {
    const char* message;  // UTF-8
    int col, width, message_first, answers_first;
  };
  const Case cases[] = {
      {"Wyjście", 26, 27, 36, 33},
      {"Koniec gry", 26, 27, 35, 33},
      {"abcdefghijklmnopqrstu", 26, 27, 29, 33},           // 21 characters: still the short window
      {"abcdefghijklmnopqrstuv", 26, 28, 30, 34},          // 22: width L + 6, column 39 - (L + 5) / 2
      {"Czy na pewno chcesz zakończyć?", 22, 36, 26, 34},  // 30
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.message);
    std::string message = *codepage::to_cp852(k.message);
    ConfirmRun run("Enter", message.c_str());
    ASSERT_EQ(run.s.host.snapshots().size(), 1u);
    const auto& shot = run.s.host.snapshots()[0];
    int inside = k.width - 2;
    auto inside_row = [&](const std::string& text, int first) {
      int before = first - k.col - 1, after = inside - before - int(codepage::to_cp852(text)->size());
      return "║" + std::string(before, ' ') + text + std::string(after, ' ') + "║";
    };
    EXPECT_EQ(test::columns(shot.text[9], k.col, k.width), "╔" + test::repeat("═", inside) + "╗");
    EXPECT_EQ(test::columns(shot.text[10], k.col, k.width), inside_row(k.message, k.message_first));
    EXPECT_EQ(test::columns(shot.text[11], k.col, k.width), inside_row("Na pewno?", k.col + k.width / 2 - 4));
    EXPECT_EQ(test::columns(shot.text[12], k.col, k.width), inside_row("", k.col + 1));
    EXPECT_EQ(test::columns(shot.text[13], k.col, k.width), inside_row("TAK        NIE", k.answers_first));
    EXPECT_EQ(test::columns(shot.text[14], k.col, k.width), "╚" + test::repeat("═", inside) + "╝");
    // Everything in 0x0F but the answers' line, which is written in 0x07, and the highlight.
    for (int r = 9; r <= 14; ++r) {
      if (r == 13) continue;
      EXPECT_EQ(test::attr_columns(shot.attr[r], k.col, k.width), test::repeat("0f", k.width)) << r;
    }
    EXPECT_EQ(highlighted(shot, plain_row13(k.col, k.width, k.answers_first)), 'T');
    // The cells beside the window are the background's.
    for (int r = 9; r <= 14; ++r) {
      EXPECT_EQ(test::columns(shot.text[r], k.col - 1, 1), test::row_text(run.background, r, k.col - 1, 1));
      EXPECT_EQ(test::columns(shot.text[r], k.col + k.width, 1), test::row_text(run.background, r, k.col + k.width, 1));
    }
    EXPECT_EQ(run.answer, 1);
    EXPECT_EQ(test::dump(run.background), test::screen_dump());
  }
}

TEST(Confirm, LongMessageKeepsTheFixedSpans) {
  // A 30-character message: the window is columns 22-57, the spans stay at 29-39 and 40-50.
  std::string message = *codepage::to_cp852("Czy na pewno chcesz zakończyć?");
  ConfirmRun run("Right Right Right \"n\"", message.c_str());
  std::string plain = plain_row13(22, 36, 34);
  std::string seen;
  for (const auto& shot : run.s.host.snapshots()) {
    seen += highlighted(shot, plain);
    // Nothing of row 13 outside the two spans is ever highlighted.
    EXPECT_EQ(test::attr_columns(shot.attr[13], 22, 7), plain.substr(44, 14));
    EXPECT_EQ(test::attr_columns(shot.attr[13], 51, 7), plain.substr(102, 14));
  }
  EXPECT_EQ(seen, "TNTN");
  EXPECT_EQ(run.answer, 0);
}

TEST(Confirm, WithoutAWindowTheAnswerIsNo) {
  test::HeadlessSession s("Enter");
  test::paint_background();
  test::Cells background = test::screen_cells();
  std::uint8_t answer;
  {
    test::FailingNew nothing(0);
    answer = confirm("Wyjście"_cp);
  }
  EXPECT_EQ(answer, 0);
  EXPECT_TRUE(s.host.snapshots().empty());  // no key was read
  EXPECT_EQ(text_attr, 0x07);
  EXPECT_EQ(test::dump(background), test::screen_dump());
}

TEST(Confirm, WithoutTheWindowsImageItStillAsksAndLeavesNothing) {
  test::HeadlessSession s("Right Enter");
  test::paint_background();
  test::Cells background = test::screen_cells();
  std::uint8_t answer;
  {
    test::FailingNew only_the_window(1);
    answer = confirm("Wyjście"_cp);
  }
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(s.host.snapshots().size(), 2u);
  EXPECT_EQ(test::dump(background), test::screen_dump());
}

}  // namespace
