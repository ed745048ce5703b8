#include "tests/kit_demo/demo_session.h"

namespace {

using test::run_demo;

const char* const items[9] = {
    "Ramki: pięć stylów",
    "Okna: tworzenie, ruch, zamykanie",
    "Pytanie TAK/NIE",
    "Komunikaty: do lewej, środka, prawej",
    "Suwaki",
    "Edycja wiersza",
    "Pasek postępu: indeks numeru",
    "Zanikanie palety",
    "Obrazek Gfx w trybie 320x200",
};

// The list's window: columns 20-59, rows 6-16; item i on row 6 + i, its bar over columns 21-58.
int highlighted(const test::Shot& s) {
  int found = 0;
  for (int i = 1; i <= 9; ++i)
    if (s.attr(21, 6 + i) == 0x70 && s.attr(58, 6 + i) == 0x70) found = found ? -1 : i;
  return found;
}

TEST(KitDemoMenu, TheListShowsEveryDemonstrationWithTheBarOnTheFirst) {
  test::DemoRun run = run_demo("Esc");
  ASSERT_FALSE(run.rests().empty());
  const test::Shot s = run.rests()[0];
  EXPECT_EQ(s.row(0, 24, 34), "Brolik 7 - zestaw ekranowy w akcji");
  EXPECT_EQ(s.row(6, 20, 2), "╔═");
  for (int i = 0; i < 9; ++i)
    EXPECT_EQ(s.row(7 + i, 22, static_cast<int>(std::string_view(items[i]).size())).substr(0, 6),
              std::string(items[i]).substr(0, 6))
        << i;
  EXPECT_TRUE(s.shows("║ Komunikaty: do lewej, środka, prawej ║"));
  EXPECT_EQ(highlighted(s), 1);
  EXPECT_EQ(s.attr(30, 9), 0x07);  // the other items in the list's grey
  EXPECT_EQ(s.row(24, 0, 36), " ↑↓ wybór   Enter pokaż   Esc koniec");
  EXPECT_EQ(s.attr(1, 24), 0x74);  // the keys in red on grey
  EXPECT_EQ(s.attr(4, 24), 0x70);
  EXPECT_EQ(s.ch(0, 1), 0xB0);  // the shaded background
  EXPECT_EQ(s.attr(0, 1), 0x19);
}

TEST(KitDemoMenu, UpAndDownMoveTheBarRoundTheEnds) {
  test::DemoRun run = run_demo("Down Down Up Up Up Down Esc");
  std::vector<int> bars;
  for (const test::Shot& s : run.rests()) bars.push_back(highlighted(s));
  EXPECT_EQ(bars, (std::vector<int>{1, 2, 3, 2, 1, 9, 1}));
}

TEST(KitDemoMenu, LeftOrRightOpenTheListAgainAndEscEndsTheDemoInTextMode) {
  test::DemoRun run = run_demo("Down Right Esc");
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.status, 0);
  std::vector<int> bars;
  for (const test::Shot& s : run.rests()) bars.push_back(highlighted(s));
  EXPECT_EQ(bars, (std::vector<int>{1, 2, 1}));  // the list opened afresh on item 1
  // Mode 3 set again: an empty grey screen.
  const test::Shot& last = run.shots.back();
  EXPECT_EQ(last.why, "exit");
  EXPECT_EQ(last.mode, 3);
  EXPECT_EQ(last.row(12), std::string(80, ' '));
  EXPECT_EQ(last.attr(40, 12), 0x07);
}

TEST(KitDemoMenu, EachDemonstrationGivesTheListBackOnEsc) {
  // Each opens with Enter on its item and is left with Esc; the list comes back each time.
  for (int n = 1; n <= 9; ++n) {
    SCOPED_TRACE(items[n - 1]);
    test::DemoRun run = run_demo(test::open_item(n) + "wait 3000 Esc wait 3000 Esc");
    ASSERT_TRUE(run.ended);
    const std::vector<test::Shot> rests = run.rests();
    ASSERT_GE(rests.size(), 3u);
    const test::Shot back = rests[rests.size() - 1];
    EXPECT_EQ(back.mode, 3);
    EXPECT_TRUE(back.shows("Brolik 7 - zestaw ekranowy w akcji"));
    EXPECT_EQ(highlighted(back), 1);
    EXPECT_EQ(back.glyph_a5, rests[0].glyph_a5);  // ą shows as it did
  }
}

}  // namespace
