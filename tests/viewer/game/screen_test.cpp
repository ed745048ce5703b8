#include <gtest/gtest.h>

#include <tuple>

#include "data/shapes.h"
#include "tests/support/expected_screen.h"
#include "tests/support/temp_dir.h"
#include "tests/viewer/game/game_session.h"
#include "viewer/game/game.h"
#include "viewer/viewer.h"

namespace game_test {
namespace {

struct Corner {
  int c, r;
  const char* ch;
  std::uint8_t attr;
};

TEST(GameScreen, BoxesTitleTextsLabelsAndHelpLine) {
  GameSession s("Esc");
  run_game();

  EXPECT_EQ(s.row(24), "  ë Ő ↓ - ruch klocka    SPACJA - obrót klocka    ESC - opuszczenie gry         ");
  for (int c = 0; c < 80; ++c) {
    bool key = (c >= 2 && c <= 6) || (c >= 25 && c <= 30) || (c >= 50 && c <= 52);
    EXPECT_EQ(s.attr(c, 24), key ? 0x7F : 0x71) << c;
  }

  for (const Corner& k :
       {Corner{50, 2, "╔", 0x0D}, Corner{70, 10, "╝", 0x0D}, Corner{50, 12, "╔", 0x0A}, Corner{70, 20, "╝", 0x0A},
        Corner{3, 7, "╚", 0x0E}, Corner{15, 2, "╗", 0x0E}, Corner{18, 2, "╔", 0x0C}, Corner{47, 20, "╝", 0x0C}}) {
    EXPECT_EQ(s.row(k.r, k.c, 1), k.ch) << k.c << "," << k.r;
    EXPECT_EQ(s.attr(k.c, k.r), k.attr) << k.c << "," << k.r;
  }

  EXPECT_EQ(s.row(2, 3, 13), "╔═Następny:═╗");
  EXPECT_EQ(s.attr(5, 2), 0x0C);
  EXPECT_EQ(s.row(3, 57, 6), "KWADRO");
  EXPECT_EQ(s.attr(57, 3), 0x0A);
  EXPECT_EQ(s.row(4, 52, 7), "VER 1.0");
  EXPECT_EQ(s.attr(52, 4), 0x02);
  EXPECT_EQ(s.row(6, 57, 6), "autor:");
  EXPECT_EQ(s.attr(57, 6), 0x03);
  EXPECT_EQ(s.row(7, 54, 14), "Bartek \"Cichy\"");
  EXPECT_EQ(s.attr(54, 7), 0x0B);

  EXPECT_EQ(s.row(15, 50, 21), "║  Punkty:  0       ║");
  EXPECT_EQ(s.row(17, 50, 21), "║   Linie:  0       ║");
  EXPECT_EQ(s.row(19, 50, 21), "║  Klocek:  0       ║");
  for (auto [r, label, value] : {std::tuple{15, 0x03, 0x0B}, {17, 0x05, 0x0D}, {19, 0x06, 0x0E}}) {
    EXPECT_EQ(s.attr(53, r), label);
    EXPECT_EQ(s.attr(62, r), value);
  }

  // The well is empty, and the ready prompt that stood over it has given its cells back.
  EXPECT_EQ(well_rows(), top_aligned({}));
  for (int r = 3; r <= 19; ++r)
    for (int c = 19; c <= 46; ++c) ASSERT_EQ(s.attr(c, r), 0x0C) << c << "," << r;
}

TEST(GameScreen, ThePreviewShowsTheFirstPieceFromTheGenerator) {
  GameSession s("Esc");
  set_random_seed(77);
  std::uint8_t kind = static_cast<std::uint8_t>(random_below(7));
  std::uint8_t turn = static_cast<std::uint8_t>(random_below(4));
  set_random_seed(77);
  run_game();
  const char* grid = shape_table[kind * 4 + turn];
  for (int i = 0; i < 4; ++i) {
    std::string expected;
    for (int k = 0; k < 4; ++k) expected += grid[4 * i + k] == '1' ? "ňŠ" : "  ";  // 229, 230 in code page 852
    EXPECT_EQ(s.row(3 + i, 6, 8), expected) << i;
    EXPECT_EQ(s.attr(6, 3 + i), 0x0A);
  }
}

TEST(GameScreen, BoxesGrowARowEvery40MsAndThenTheReadyPromptWaits) {
  GameSession s("wait 100 snap Esc");
  run_game();
  const auto& snaps = s.host.snapshots();
  ASSERT_EQ(snaps.size(), 2u);
  // At 100 ms the title box has grown three steps: rows 2-5.
  EXPECT_EQ(snaps[0].why, "snap");
  EXPECT_EQ(snap_cell(snaps[0], 50, 2), "╔");
  EXPECT_EQ(snap_cell(snaps[0], 50, 4), "║");
  EXPECT_EQ(snap_cell(snaps[0], 50, 5), "╚");
  EXPECT_EQ(snap_cell(snaps[0], 50, 6), " ");
  EXPECT_EQ(snap_cell(snaps[0], 50, 12), " ") << "the counter box has not begun";
  std::vector<const hosts::headless::Snapshot*> prompt = s.rests_showing(10, "GOTOWY.....");
  ASSERT_EQ(prompt.size(), 1u);
  EXPECT_EQ(prompt[0]->t_us / 1000, 39u * 40u) << "8 + 8 + 5 + 18 steps of 40 ms";
  EXPECT_EQ(snap_attr(*prompt[0], 27, 10), "8d");
  EXPECT_EQ(snap_cell(*prompt[0], 22, 9), "╔");
  EXPECT_EQ(snap_attr(*prompt[0], 22, 9), "0e");
  EXPECT_EQ(snap_cell(*prompt[0], 43, 11), "╝");
}

TEST(GameScreen, EscAtTheReadyPromptLeavesByKeyCodeAndAnyOtherKeyStarts) {
  for (const char* script : {"Esc", "ext 27"}) {
    GameSession s(script);
    run_game();
    EXPECT_TRUE(s.host.polls.empty()) << script;
    EXPECT_EQ(quit_game, 1);
  }
  for (const char* script : {R"(Enter wait 100 Esc "t")", R"(F1 wait 100 Esc "t")", R"("x" wait 100 Esc "t")"}) {
    GameSession s(script);
    run_game();
    EXPECT_FALSE(s.host.polls.empty()) << script;
  }
}

// The game screen as written down beside the tests, entered with F5 from the menu in a whole run
// of the viewer whose start-up seeds the random generator with 2000: the ready prompt, the pause
// over the first piece (Tab at the first poll), and the question that Esc asks after it. Leaving
// the game drops one key typed ahead ("w"), as every landing does.
TEST(GameScreen, AsWrittenAtTheReadyPromptInThePauseAndAskingToLeave) {
  test::TempDir folder(true);  // no issue files: the game covers all that the menu shows of them
  test::HeadlessSession s("\"x\" F5 \"y\" Tab \"z\" Esc Enter \"w\" Esc Enter");
  s.machine.set_calendar_base(2000);
  before_main();
  viewer::main();
  after_main();
  std::vector<const hosts::headless::Snapshot*> rests;
  for (const auto& snap : s.host.snapshots())
    if (snap.why == "rest") rests.push_back(&snap);
  ASSERT_GE(rests.size(), 4u);
  EXPECT_TRUE(test::shows(*rests[1], "viewer/game/screens/ready.txt"));
  EXPECT_TRUE(test::shows(*rests[2], "viewer/game/screens/paused.txt"));
  EXPECT_TRUE(test::shows(*rests[3], "viewer/game/screens/question.txt"));
}

// A whole game with no keys, as written down beside the tests: the pieces pile up in the middle
// of the well until one finds no room, and the game-over window waits for a key that comes long
// after ("z"); the ready prompt follows, and Esc leaves.
TEST(GameScreen, AsWrittenAtTheEndOfAGameWithNoKeys) {
  test::TempDir folder(true);
  test::HeadlessSession s("\"x\" F5 \"y\" wait 100000 \"z\" Esc Esc Enter");
  s.machine.set_calendar_base(2000);
  before_main();
  viewer::main();
  after_main();
  std::vector<const hosts::headless::Snapshot*> rests;
  for (const auto& snap : s.host.snapshots())
    if (snap.why == "rest") rests.push_back(&snap);
  ASSERT_GE(rests.size(), 4u);
  EXPECT_TRUE(test::shows(*rests[2], "viewer/game/screens/over.txt"));
  EXPECT_LT(rests[2]->t_us, rests[1]->t_us + 100000000u) << "the game ended before the key came";
  EXPECT_NE(rests[3]->text[10].find("GOTOWY....."), std::string::npos) << "the next game's ready prompt";
}

}  // namespace
}  // namespace game_test
