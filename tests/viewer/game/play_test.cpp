#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/viewer/game/game_session.h"

namespace game_test {
namespace {

// Screen cells around the well that play must never write: the frame (columns 18 and 47, rows
// 2-20) and the row under it.
std::vector<std::uint8_t> around_the_well(const machine::Machine& m) {
  const std::uint8_t* mem = m.video().text_memory();
  std::vector<std::uint8_t> out;
  auto add = [&](int c, int r) {
    out.push_back(mem[r * 160 + c * 2]);
    out.push_back(mem[r * 160 + c * 2 + 1]);
  };
  for (int r = 2; r <= 20; ++r) add(18, r), add(47, r);
  for (int c = 18; c <= 47; ++c) add(c, 2), add(c, 20), add(c, 21);
  return out;
}

// Whole games with a player who hammers the keys at random: the well never holds anything but
// empty, falling and settled cells, nothing around it is ever written, and every game ends in
// the game-over window.
TEST(GamePlay, RandomPlayKeepsTheWellWhole) {
  for (unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    GameSession s(R"(Enter wait 590000 "x" Esc)");
    std::mt19937 player(seed);
    std::vector<std::uint8_t> frame;
    int bad_polls = 0;
    bool over = false;
    s.host.on_poll = [&](machine::Machine& m) {
      if (frame.empty()) frame = around_the_well(m);
      if (around_the_well(m) != frame) ++bad_polls;
      for (const std::string& line : s.host.polls.back().well)
        if (line.find('?') != std::string::npos) ++bad_polls;
      if (game_over) over = true;
      if (over || m.keyboard().has_byte()) return;
      unsigned roll = player() % 200;
      if (roll < 10)
        m.keyboard().push({0, 75});  // Left
      else if (roll < 20)
        m.keyboard().push({0, 77});  // Right
      else if (roll < 28)
        m.keyboard().push(32);  // Space
      else if (roll < 29)
        m.keyboard().push({0, 80});  // Down
    };
    run_game();
    EXPECT_EQ(bad_polls, 0);
    EXPECT_TRUE(over);
    EXPECT_EQ(s.rests_showing(8, "KONIEC GRY !").size(), 1u);
    EXPECT_GT(s.host.polls.size(), 1000u);
  }
}

}  // namespace
}  // namespace game_test
