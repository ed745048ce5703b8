#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/viewer/game/game_session.h"

namespace game_test {
namespace {

// The game is entered again after an entry that ended at a late stage of a long game: left with
// a yes in the dialog, the pace at its fastest, counters high, a piece in another colour. The
// new entry plays, and its game starts from nothing.
TEST(FreshStart, EnteringTheGameAgainStartsAFreshGameAtTheFirstPace) {
  GameSession s(R"(Enter wait 500 Esc "t")");
  quit_game = 1;
  fall_delay = -2;
  score = 500;
  lines = 37;
  pieces = 812;
  piece_attr = 0x0D;
  game_over = 1;
  run_game();

  EXPECT_EQ(s.rests_showing(10, "Koniec gry").size(), 1u) << "the game was played until the Esc";
  std::vector<const hosts::headless::Snapshot*> prompt = s.rests_showing(10, "GOTOWY.....");
  ASSERT_EQ(prompt.size(), 1u);
  for (int r = 3; r <= 6; ++r)
    for (int c = 6; c <= 13; ++c) EXPECT_EQ(snap_attr(*prompt[0], c, r), "0a") << "the preview, " << c << "," << r;
  EXPECT_EQ(s.row(15, 53, 15), "Punkty:  0     ");
  EXPECT_EQ(s.row(17, 53, 15), " Linie:  0     ");
  EXPECT_EQ(s.row(19, 53, 15), "Klocek:  1     ");

  const auto& polls = s.host.polls;
  ASSERT_FALSE(polls.empty());
  EXPECT_EQ(s.first_poll_at(polls[0].piece_top + 1), 21u) << "21 polls to the first row";
  EXPECT_EQ(fall_delay, 20);
}

}  // namespace
}  // namespace game_test
