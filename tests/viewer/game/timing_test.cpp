#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tests/viewer/game/game_session.h"

namespace game_test {
namespace {

// For the piece that is falling at poll `from`: how many polls and how many milliseconds each of
// its next `rows` rows took (fewer if it lands first).
std::vector<std::pair<std::size_t, std::uint64_t>> rows_from(const GameSession& s, std::size_t from, int rows) {
  std::vector<std::pair<std::size_t, std::uint64_t>> out;
  const auto& polls = s.host.polls;
  for (int k = 0; k < rows; ++k) {
    std::size_t next = s.first_poll_at(polls[from].piece_top + 1, from);
    if (next >= polls.size() || polls[next].pieces != polls[from].pieces) break;
    out.push_back({next - from, polls[next].t_ms - polls[from].t_ms});
    from = next;
  }
  return out;
}

// The first poll of the piece that made the counter `count`.
std::size_t first_poll_of_piece(const GameSession& s, std::uint16_t count) {
  const auto& polls = s.host.polls;
  for (std::size_t i = 0; i < polls.size(); ++i)
    if (polls[i].pieces == count) return i;
  return polls.size();
}

using Steps = std::vector<std::pair<std::size_t, std::uint64_t>>;

TEST(GameTiming, AtTheStartAPieceFallsARowPer21PollsOf10Ms) {
  GameSession s("Enter wait 1500 Tab");
  EXPECT_THROW(run_game(), machine::RunStopped);  // the pause waits for a key the script lacks
  ASSERT_GT(s.host.polls.size(), 100u);
  EXPECT_EQ(pieces, 1);
  EXPECT_EQ(rows_from(s, 0, 5), (Steps(5, {21, 210})));
  for (std::size_t i = 1; i < 21; ++i) EXPECT_EQ(s.host.polls[i].t_ms - s.host.polls[i - 1].t_ms, 10u);
}

struct Stage {
  std::uint16_t pieces_before;  // pieces brought in before the first one's first poll
  std::int16_t fall_delay_then;
  std::int16_t fall_delay_after;
  std::size_t polls_per_row;
};

class GameTimingFrom : public testing::TestWithParam<Stage> {};

// The game as it stands after that many pieces, then Down brings in the next hundredth one.
TEST_P(GameTimingFrom, TheHundredthPieceSetsThePace) {
  const Stage& k = GetParam();
  // Down at 400 ms; the Tab that stops the run comes once the new piece has had six rows' time
  // after the landing and speed-up tunes (550 ms).
  GameSession s("Enter wait 400 Down wait " + std::to_string(550 + 60 * k.polls_per_row) + " Tab");
  bool set = false;
  s.host.on_poll = [&](machine::Machine&) {
    if (set) return;
    set = true;
    pieces = k.pieces_before;
    fall_delay = k.fall_delay_then;
  };
  EXPECT_THROW(run_game(), machine::RunStopped);
  EXPECT_EQ(fall_delay, k.fall_delay_after);
  std::size_t from = first_poll_of_piece(s, static_cast<std::uint16_t>(k.pieces_before + 1));
  ASSERT_LT(from, s.host.polls.size());
  EXPECT_EQ(rows_from(s, from, 4), (Steps(4, {k.polls_per_row, 10 * k.polls_per_row})));
}

INSTANTIATE_TEST_SUITE_P(Pieces, GameTimingFrom,
                         testing::Values(Stage{99, 20, 17, 18},  // the 100th piece
                                         Stage{599, 5, 2, 3},    // the 600th
                                         Stage{699, 2, 0, 1}),   // the 700th
                         [](const testing::TestParamInfo<Stage>& i) {
                           return "Piece" + std::to_string(i.param.pieces_before + 1);
                         });

TEST(GameTiming, DownInTheFirstTickOnlyEndsTheTick) {
  GameSession s("Enter Down wait 1000 Tab");
  EXPECT_THROW(run_game(), machine::RunStopped);
  const auto& polls = s.host.polls;
  int top = polls[0].piece_top;
  EXPECT_EQ(polls[1].piece_top, top + 1) << "one row at once";
  EXPECT_EQ(polls[1].t_ms - polls[0].t_ms, 10u);
  EXPECT_EQ(rows_from(s, 1, 3), (Steps(3, {21, 210}))) << "then the usual pace";
  EXPECT_EQ(pieces, 1) << "no hard drop";
  EXPECT_EQ(score, 0);
}

TEST(GameTiming, DownLaterDropsThePieceAndTheNextOneFallsARowAtOnce) {
  GameSession s("Enter wait 300 Down wait 1000 Tab");
  EXPECT_THROW(run_game(), machine::RunStopped);
  EXPECT_EQ(pieces, 2);
  EXPECT_EQ(score, 1);
  std::size_t from = first_poll_of_piece(s, 2);
  ASSERT_LT(from, s.host.polls.size());
  const auto& polls = s.host.polls;
  // The poll that read Down still showed the old piece; the next one shows the new piece a row in.
  EXPECT_EQ(polls[from].t_ms - polls[from - 1].t_ms, 10u + 50u * 2u) << "the landing tune, then one wait";
  EXPECT_EQ(rows_from(s, from, 2), (Steps(2, {21, 210})));
}

}  // namespace
}  // namespace game_test
