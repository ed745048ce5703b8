#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/viewer/game/game_session.h"

namespace game_test {
namespace {

struct Outcome {
  std::vector<std::uint8_t> screen;
  std::size_t polls;
};

// Runs a game to its end with `key` put into the script where KEY stands ("" for none).
Outcome play(std::string script, const std::string& key) {
  script.replace(script.find("KEY"), 3, key);
  GameSession s(script);
  run_game();
  return Outcome{s.screen(), s.host.polls.size()};
}

struct SameKey {
  const char* name;
  const char* script;  // ends the game through the confirm dialog
  const char* key;
  const char* same_as;
};

class KeyCodeAlone : public testing::TestWithParam<SameKey> {};

// Two runs alike but for the key give the same screen, and a run without it a different one.
TEST_P(KeyCodeAlone, ActsLikeTheKeyWithTheSameCode) {
  const SameKey& k = GetParam();
  Outcome with_key = play(k.script, k.key);
  Outcome with_same = play(k.script, k.same_as);
  Outcome without = play(k.script, "");
  EXPECT_EQ(with_key.screen, with_same.screen);
  EXPECT_EQ(with_key.polls, with_same.polls);
  EXPECT_NE(with_key.screen, without.screen) << "the key must have done something";
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyCodeAlone,
                         testing::Values(
                             // K (75) turns the well like Left; the first piece has been dropped so that there is
                             // something settled to turn.
                             SameKey{"K", R"(Enter wait 300 Down wait 100 KEY wait 200 Esc "t")", R"("K")", "Left"},
                             SameKey{"M", R"(Enter wait 300 Down wait 100 KEY wait 200 Esc "t")", R"("M")", "Right"},
                             SameKey{"P", R"(Enter wait 300 KEY wait 200 Esc "t")", R"("P")", "Down"},
                             // Extended keys whose scan codes are 9, 27 and 32 (Ctrl+I, Alt+Esc, Alt+Space and such).
                             SameKey{"Ext9", R"(Enter wait 300 KEY wait 1000 "x" wait 200 Esc "t")", "ext 9", "Tab"},
                             SameKey{"Ext32", R"(Enter wait 300 KEY wait 200 Esc "t")", "ext 32", "Space"}),
                         [](const testing::TestParamInfo<SameKey>& i) { return std::string(i.param.name); });

// The settled layer of a well: falling cells count as empty.
Rows settled_only(Rows well) {
  for (std::string& line : well)
    for (char& x : line)
      if (x == 'o') x = '.';
  return well;
}

struct TurnCase {
  const char* key;
  int step;  // where a settled cell of cell c goes: c + step, cyclically
};

class WellTurn : public testing::TestWithParam<TurnCase> {};

// Left moves the settled contents one cell to the right, so the piece goes left relative to
// them; Right the other way. The first piece is dropped first so that there is something to turn.
TEST_P(WellTurn, LeftTurnsTheSettledContentsRightAndRightTurnsThemLeft) {
  const TurnCase& k = GetParam();
  GameSession s(std::string("Enter wait 300 Down wait 300 ") + k.key + R"( wait 100 Esc "t")");
  run_game();
  const auto& polls = s.host.polls;
  // The key comes 300 ms after the poll that read Down, the last one of the first piece. The
  // poll that reads it is the first from then on, and it records the well as it stood before.
  std::size_t at = 0;
  while (at < polls.size() && polls[at].pieces < 2) ++at;
  ASSERT_GT(at, 0u);
  std::uint64_t key_ms = polls[at - 1].t_ms + 300;
  while (at < polls.size() && polls[at].t_ms < key_ms) ++at;
  ASSERT_LT(at + 1, polls.size());
  ASSERT_EQ(polls[at].pieces, 2);
  Rows before = settled_only(polls[at].well), after = settled_only(polls[at + 1].well);
  ASSERT_NE(before, settled_only(top_aligned({}))) << "the dropped piece has settled";
  Rows expected(before.size(), std::string(well_width, '.'));
  for (std::size_t r = 0; r < before.size(); ++r)
    for (int c = 0; c < well_width; ++c) expected[r][(c + k.step + well_width) % well_width] = before[r][c];
  EXPECT_EQ(after, expected);
}

INSTANTIATE_TEST_SUITE_P(Keys, WellTurn, testing::Values(TurnCase{"Left", 1}, TurnCase{"Right", -1}),
                         [](const testing::TestParamInfo<TurnCase>& i) { return std::string(i.param.key); });

TEST(GameKeys, AnExtendedKeyWithScanCode27AsksLikeEsc) {
  for (const char* key : {"Esc", "ext 27"}) {
    GameSession s(std::string("Enter wait 300 ") + key + R"( wait 100 "t")");
    run_game();  // the "t" answered the dialog: without it the run would not end
    EXPECT_EQ(quit_game, 1) << key;
    EXPECT_EQ(s.rests_showing(11, "Na pewno?").size(), 1u) << key;
  }
}

TEST(GameKeys, ThePauseUsesUpItsKeyAndEscEndingItAsksNothing) {
  GameSession s("Enter wait 500 Tab wait 300 Esc wait 300 Tab");
  EXPECT_THROW(run_game(), machine::RunStopped);  // the second pause waits for a key the script lacks
  std::vector<const hosts::headless::Snapshot*> pauses = s.rests_showing(10, "PAUZA.....");
  ASSERT_EQ(pauses.size(), 2u);
  EXPECT_EQ(snap_attr(*pauses[0], 28, 10), "8b");
  EXPECT_EQ(snap_cell(*pauses[0], 22, 9), "╔");
  EXPECT_EQ(snap_cell(*pauses[0], 43, 11), "╝");
  EXPECT_FALSE(s.ever_rested_showing("Na pewno?"));
  EXPECT_EQ(quit_game, 0);
  // The window gave back the well cells it covered: the well never shows anything but cells.
  for (const Poll& p : s.host.polls)
    for (const std::string& line : p.well) ASSERT_EQ(line.find('?'), std::string::npos) << p.t_ms;
}

TEST(GameKeys, NoInTheConfirmDialogGoesOnAndYesLeaves) {
  GameSession s(R"(Enter wait 400 Esc wait 200 "n" wait 600 Esc wait 200 "t")");
  run_game();
  EXPECT_EQ(s.rests_showing(10, "Koniec gry").size(), 2u);
  EXPECT_EQ(s.rests_showing(10, "GOTOWY.....").size(), 1u) << "no ready prompt after leaving";
  EXPECT_FALSE(s.ever_rested_showing("KONIEC GRY !"));
  EXPECT_EQ(quit_game, 1);
  const auto& polls = s.host.polls;
  // After the no the piece went on falling from where it was.
  std::size_t no_at = 0;
  while (polls[no_at].t_ms < 600) ++no_at;
  EXPECT_GT(polls.back().piece_top, polls[no_at].piece_top);
  for (const Poll& p : polls)
    for (const std::string& line : p.well) ASSERT_EQ(line.find('?'), std::string::npos) << p.t_ms;
  // After the yes the tick in progress was finished at once with one more drop step, with no
  // poll in between; then the one poll that drops a typed-ahead key.
  std::vector<const hosts::headless::Snapshot*> asks = s.rests_showing(10, "Koniec gry");
  ASSERT_EQ(asks.size(), 2u);
  ASSERT_GE(polls.size(), 2u);
  std::uint64_t yes_ms = asks[1]->t_us / 1000;
  EXPECT_LE(polls[polls.size() - 2].t_ms, yes_ms) << "the poll that read the Esc";
  EXPECT_GT(polls.back().t_ms, yes_ms);
  const Poll& asked = polls[polls.size() - 2];
  EXPECT_EQ(polls.back().piece_top, asked.piece_top + 1);
  EXPECT_EQ(piece_top(well_rows()), asked.piece_top + 1);
}

}  // namespace
}  // namespace game_test
