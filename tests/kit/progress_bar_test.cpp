#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "kit/cells.h"
#include "kit/widgets.h"
#include "kit/windows.h"
#include "tests/kit/failing_new.h"
#include "tests/kit/screen.h"
#include "tests/support/headless_session.h"

namespace {

struct ProgressBarDeleter {
  void operator()(ProgressBar* p) const { delete p; }
};
using ProgressBarPtr = std::unique_ptr<ProgressBar, ProgressBarDeleter>;

const std::uint8_t number_attr = 0x1E;

// Row 13 of the window, columns 28-52, as text and attributes: the frame, the inside padding,
// the 21 cells of the bar (30-50) with the first `filled` of them solid, a solid cell on the padding
// at 51 when `padding_filled`, and the number with its per-cent sign ending at column 41.
struct Row13 {
  std::string text, attrs;
};

Row13 row13(int filled, bool padding_filled, const std::string& number) {
  Row13 row;
  std::vector<std::string> cells(25, " ");
  std::vector<std::string> attrs(25, "70");
  cells[0] = cells[24] = "║";
  for (int i = 0; i < 21; ++i) cells[2 + i] = i < filled ? "█" : "▒";
  if (padding_filled) cells[23] = "█";
  std::string shown = number + "%";
  for (std::size_t i = 0; i < shown.size(); ++i) {
    std::size_t at = 41 - 28 - (shown.size() - 1) + i;
    cells[at] = shown[i];
    attrs[at] = "1e";
  }
  for (int i = 0; i < 25; ++i) {
    row.text += cells[i];
    row.attrs += attrs[i];
  }
  return row;
}

class ProgressBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::paint_background();
    background = test::screen_cells();
  }
  std::string text(int r) const { return test::row_text(test::screen_cells(), r, 28, 25); }
  std::string attrs(int r) const { return test::row_attrs(test::screen_cells(), r, 28, 25); }

  test::HeadlessSession s;
  test::Cells background{};
};

TEST_F(ProgressBarTest, ConstructionDrawsTheWindowAndAnEmptyBar) {
  text_attr = number_attr;
  ProgressBarPtr bar(new (std::nothrow) ProgressBar(1000, "Kopiowanie"));
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->percent, 0u);
  EXPECT_EQ(bar->unit, 10u);
  ASSERT_NE(bar->window, nullptr);
  EXPECT_EQ(text(12), "╔═Kopiowanie════════════╗");
  EXPECT_EQ(text(13), "║ " + test::repeat("▒", 21) + " ║");
  EXPECT_EQ(text(14), "╚═══════════════════════╝");
  for (int r = 12; r <= 14; ++r) EXPECT_EQ(attrs(r), test::repeat("70", 25)) << r;
  EXPECT_EQ(text_attr, number_attr);
  // Everything else is as it was.
  test::Cells want = test::with_rect(background, test::screen_cells(), 28, 12, 25, 3, 28, 12);
  EXPECT_EQ(test::dump(want), test::screen_dump());
  bar.reset();
  EXPECT_EQ(test::dump(background), test::screen_dump());
}

TEST_F(ProgressBarTest, UpdatesFillTheBarAndNeverGoBack) {
  struct Step {
    std::uint32_t done;
    std::uint32_t percent;  // as kept afterwards
    int filled;
    bool padding_filled;
    const char* number;
  };
  struct Case {
    const char* what;
    std::uint32_t total;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"halfway, then less", 1000, {{500, 50, 11, false, "50"}, {400, 50, 11, false, "50"}}},
      {"nothing done fills one cell", 1000, {{0, 0, 1, false, "0"}, {9, 0, 1, false, "0"}}},
      {"step by step",
       1000,
       {{10, 1, 1, false, "1"}, {49, 4, 1, false, "4"}, {50, 5, 2, false, "5"}, {999, 99, 20, false, "99"}}},
      {"all", 1000, {{1000, 100, 21, false, "100"}}},
      // A total that is not a multiple of 100 passes 100 % near the end: from 105 % the padding
      // cell inside the frame fills too, and from 110 % on the bar goes no further.
      {"past 100 %", 1099, {{1049, 104, 21, false, "104"}, {1050, 105, 21, true, "105"}, {1099, 109, 21, true, "109"}}},
      {"far past 100 %",
       1000,
       {{1100, 110, 21, true, "110"}, {6400, 640, 21, true, "640"}, {100000, 10000, 21, true, "10000"}}},
      // A total under 100 gives a unit of 0: the amount done counts as the percentage.
      {"a total under 100", 50, {{0, 0, 1, false, "0"}, {25, 25, 6, false, "25"}, {50, 50, 11, false, "50"}}},
      {"a total of 0", 0, {{0, 0, 1, false, "0"}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    SetUp();
    ProgressBarPtr bar(new (std::nothrow) ProgressBar(k.total, ""));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->unit, k.total / 100);
    text_attr = number_attr;
    for (const Step& step : k.steps) {
      SCOPED_TRACE(step.done);
      bar->update(step.done);
      EXPECT_EQ(bar->percent, step.percent);
      Row13 want = row13(step.filled, step.padding_filled, step.number);
      EXPECT_EQ(text(13), want.text);
      EXPECT_EQ(attrs(13), want.attrs);
      // The frame and everything outside the window stay.
      EXPECT_EQ(text(12), "╔" + test::repeat("═", 23) + "╗");
      EXPECT_EQ(text(14), "╚" + test::repeat("═", 23) + "╝");
      test::Cells want_screen = test::with_rect(background, test::screen_cells(), 28, 12, 25, 3, 28, 12);
      EXPECT_EQ(test::dump(want_screen), test::screen_dump());
    }
    bar.reset();
    EXPECT_EQ(test::dump(background), test::screen_dump());
  }
}

TEST_F(ProgressBarTest, AnUpdateThatGoesBackChangesNothingOnTheScreen) {
  ProgressBarPtr bar(new (std::nothrow) ProgressBar(1000, ""));
  text_attr = number_attr;
  bar->update(500);
  test::Cells shown = test::screen_cells();
  text_attr = 0x4F;
  bar->update(400);
  EXPECT_EQ(test::dump(shown), test::screen_dump());
  // An equal percentage is shown again, in the attribute of now.
  bar->update(505);
  EXPECT_EQ(test::row_attrs(test::screen_cells(), 13, 39, 3), "4f4f4f");
}

TEST_F(ProgressBarTest, WhatCannotBeAllocatedDrawsNothing) {
  {
    test::FailingNew nothing(0);
    EXPECT_EQ(new (std::nothrow) ProgressBar(1000, "x"), nullptr);
  }
  EXPECT_EQ(test::dump(background), test::screen_dump());
  // The object but no window, and a window without its cell image: no bar, no updates.
  for (int allowed : {1, 2}) {
    SCOPED_TRACE(allowed);
    ProgressBar* bar = nullptr;
    {
      test::FailingNew failing(allowed);
      bar = new (std::nothrow) ProgressBar(1000, "x");
    }
    ASSERT_NE(bar, nullptr);
    bar->update(500);
    EXPECT_EQ(bar->percent, 50u);
    EXPECT_EQ(test::dump(background), test::screen_dump());
    delete bar;
    EXPECT_EQ(test::dump(background), test::screen_dump());
  }
}

}  // namespace
