#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/viewer/game/game_session.h"

namespace game_test {
namespace {

class TypedAhead : public testing::TestWithParam<int> {};

// Tabs typed while the first piece lands (during its tune): one of them is always lost.
TEST_P(TypedAhead, OneKeyIsLostAfterEveryLanding) {
  int tabs = GetParam();
  GameSession s(R"(Enter wait 5000 "x" wait 100 Esc wait 100 "t")");
  bool typed = false;
  s.host.on_wait = [&](machine::Machine& m) {
    if (typed || !landed) return;
    typed = true;
    for (int i = 0; i < tabs; ++i) m.keyboard().push(9);
  };
  run_game();
  ASSERT_TRUE(typed) << "the first piece landed before the Esc";
  EXPECT_EQ(s.rests_showing(10, "PAUZA.....").size(), static_cast<std::size_t>(tabs - 1));
  EXPECT_FALSE(s.machine.keyboard().has_byte());
  EXPECT_EQ(quit_game, 1);
}

INSTANTIATE_TEST_SUITE_P(Tabs, TypedAhead, testing::Values(1, 2));

// Presses Down at every poll of the first game until its well is full, then types three
// letters at once, before the game-over window opens.
struct WellFiller {
  bool over = false;
  std::uint16_t pieces_at_end = 0;
  std::uint64_t over_ms = 0;  // when the game found no room

  explicit WellFiller(GameSession& s) {
    s.host.on_poll = [this](machine::Machine& m) {
      if (!over && !game_over && !m.keyboard().has_byte()) m.keyboard().push({0, 80});
    };
    s.host.on_wait = [this](machine::Machine& m) {
      if (over || !game_over) return;
      over = true;
      pieces_at_end = pieces;
      over_ms = m.now_us() / 1000;
      m.keyboard().push({'a', 'b', 'c'});
    };
  }
};

TEST(GameOver, KeysTypedBeforeTheWindowNeverCloseIt) {
  GameSession s(R"(Enter wait 60000 "x" Esc)");
  WellFiller filler(s);
  run_game();
  std::uint16_t pieces_at_end = filler.pieces_at_end;

  std::vector<const hosts::headless::Snapshot*> over = s.rests_showing(8, "KONIEC GRY !");
  ASSERT_EQ(over.size(), 1u);
  const hosts::headless::Snapshot& w = *over[0];
  EXPECT_LE(w.t_us / 1000, filler.over_ms + 10) << "the window of the game that filled its well";
  EXPECT_EQ(snap_cell(w, 27, 8), "K");
  EXPECT_EQ(snap_attr(w, 27, 8), "0c");
  EXPECT_EQ(snap_cell(w, 20, 9), "S");
  EXPECT_EQ(snap_attr(w, 20, 9), "0a");
  EXPECT_NE(w.text[9].find("Studnia została zapełniona"), std::string::npos);
  EXPECT_EQ(snap_cell(w, 19, 7), "╔");
  EXPECT_EQ(snap_cell(w, 46, 10), "╝");
  EXPECT_EQ(snap_attr(w, 19, 7), "0e");
  // The piece that found no room is counted.
  EXPECT_NE(w.text[19].find("Klocek:  " + std::to_string(pieces_at_end)), std::string::npos);
  EXPECT_FALSE(s.machine.keyboard().has_byte()) << "the letters were read and dropped";

  // Only the script's "x", long after, closed it; then the ready prompt came back at once, the
  // game screen not drawn again, and Esc left.
  std::vector<const hosts::headless::Snapshot*> ready = s.rests_showing(10, "GOTOWY.....");
  ASSERT_EQ(ready.size(), 2u);
  EXPECT_GE(ready[1]->t_us / 1000, 60000u);
  EXPECT_LT(w.t_us / 1000, 60000u);
  EXPECT_EQ(ready[1]->t_us / 1000, s.now_ms()) << "no boxes grew on the way";
  EXPECT_NE(ready[1]->text[15].find("Punkty:  0 "), std::string::npos) << "counters back at 0";
  EXPECT_EQ(quit_game, 1);
}

TEST(GameOver, TheNextGameStartsWithAnEmptyWellAndFreshCounters) {
  GameSession s(R"(Enter wait 60000 "x" wait 100 Enter wait 100 Esc wait 100 "t")");
  WellFiller filler(s);
  run_game();
  std::uint16_t pieces_at_end = filler.pieces_at_end;
  ASSERT_GT(pieces_at_end, 1u);
  // The second game's first piece fell for 100 ms before the dialog.
  EXPECT_EQ(pieces, 1);
  EXPECT_EQ(fall_delay, 20);
  Rows well = well_rows();
  for (std::size_t r = 6; r < well.size(); ++r) EXPECT_EQ(well[r], "..............") << r;
  EXPECT_EQ(s.row(19, 53, 15), "Klocek:  1     ");
}

}  // namespace
}  // namespace game_test
