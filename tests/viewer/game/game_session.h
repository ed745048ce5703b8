// A headless machine for running the game's loop: the script's keys as usual, and a record of
// every key poll the program makes (its time and the well as it stood), with hooks a test can
// use to type keys at chosen moments.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/start/host_files.h"
#include "kit/windows.h"
#include "tests/support/screen_text.h"
#include "tests/viewer/game/game_fixture.h"
#include "viewer/game/game.h"

namespace game_test {

struct Poll {
  std::uint64_t t_ms;
  int piece_top;  // the topmost well row holding a falling cell, -1 for none
  Rows well;
  std::uint16_t pieces;  // the counter as it stood
};

inline int piece_top(const Rows& well) {
  for (std::size_t r = 0; r < well.size(); ++r)
    if (well[r].find('o') != std::string::npos) return static_cast<int>(r);
  return -1;
}

// The character at column c of a snapshot's row r, as UTF-8, and its attribute as a hex pair.
inline std::string snap_cell(const hosts::headless::Snapshot& snap, int c, int r) {
  return test::columns(snap.text[r], c, 1);
}
inline std::string snap_attr(const hosts::headless::Snapshot& snap, int c, int r) {
  return test::attr_columns(snap.attr[r], c, 1);
}

class RecordingHost : public hosts::headless::Headless {
 public:
  using Headless::Headless;

  void key_check(machine::Machine& m) override {
    Rows well = well_rows();
    polls.push_back(Poll{m.now_us() / 1000, piece_top(well), well, pieces});
    if (on_poll) on_poll(m);
    Headless::key_check(m);
  }
  void wait_until(machine::Machine& m, std::uint64_t until_us) override {
    if (on_wait) on_wait(m);
    Headless::wait_until(m, until_us);
  }

  std::vector<Poll> polls;
  std::function<void(machine::Machine&)> on_poll;  // before the script's key is handed in
  std::function<void(machine::Machine&)> on_wait;
};

class GameSession {
 public:
  explicit GameSession(std::string_view script, std::uint64_t max_ms = 600000)
      : host(hosts::headless::parse_script(script), max_ms),
        machine(host, hosts::start::host_files()),
        session(machine) {
    reset_game_state();
    quit_game = 0;
    set_random_seed(2000);
  }
  // A run the script stopped inside a pop-up (a pause waiting for a key the script lacks) never
  // destroyed it: DOS takes its memory back as the session ends, and no later run may see it.
  ~GameSession() { game_window = nullptr; }
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  std::string row(int r, int first = 0, int count = 80) const {
    return test::row_text(machine.video().text_memory(), r, first, count);
  }
  std::uint8_t attr(int c, int r) const { return machine.video().text_memory()[r * 160 + c * 2 + 1]; }
  // Every character and attribute of the screen.
  std::vector<std::uint8_t> screen() const {
    const std::uint8_t* mem = machine.video().text_memory();
    return std::vector<std::uint8_t>(mem, mem + 4000);
  }
  std::uint64_t now_ms() const { return machine.now_us() / 1000; }

  // The snapshots taken while the program waited for a key, whose row r holds the text.
  std::vector<const hosts::headless::Snapshot*> rests_showing(int r, const std::string& text) const {
    std::vector<const hosts::headless::Snapshot*> out;
    for (const auto& snap : host.snapshots())
      if (snap.why == "rest" && snap.text[r].find(text) != std::string::npos) out.push_back(&snap);
    return out;
  }
  bool ever_rested_showing(const std::string& text) const {
    for (const auto& snap : host.snapshots())
      for (const auto& line : snap.text)
        if (line.find(text) != std::string::npos) return true;
    return false;
  }

  // The polls from the first one at which the piece's top is at well row `top`.
  std::size_t first_poll_at(int top, std::size_t from = 0) const {
    for (std::size_t i = from; i < host.polls.size(); ++i)
      if (host.polls[i].piece_top == top) return i;
    return host.polls.size();
  }

  RecordingHost host;
  machine::Machine machine;
  pc::Session session;
};

}  // namespace game_test
