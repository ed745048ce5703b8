// Test fixture for KWADRO: a fresh headless machine, the game's state reset, and the well read
// and written as text, one character a cell:
//   '.' empty   'o' falling   'A'-'F' settled in attribute 0x0A-0x0F   '#' settled in any other
//   '?' anything else in the left column of a cell
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kit/cells.h"
#include "kit/keys.h"
#include "machine/speaker.h"
#include "tests/support/headless_session.h"
#include "viewer/game/rules.h"
#include "viewer/game/well.h"

namespace game_test {

using Rows = std::vector<std::string>;

inline void reset_game_state() {
  score = lines = pieces = 0;
  piece_kind = piece_turn = next_kind = next_turn = 0;
  piece_attr = 0x0A;
  piece_row = 0;
  fall_delay = 20;
  landed = game_over = 0;
  text_attr = 0x07;
  set_random_seed(1);
}

// The whole well as 17 rows of 14 characters.
inline Rows well_rows() {
  Rows out;
  for (std::uint8_t r = 0; r < well_depth; ++r) {
    std::string line;
    for (std::uint8_t c = 0; c < well_width; ++c) {
      std::uint8_t mark = cell_mark(c, r);
      std::uint8_t attr = cell_attr(c, r);
      if (mark == empty_mark)
        line += '.';
      else if (mark == falling_mark)
        line += 'o';
      else if (mark == settled_mark)
        line += attr >= 0x0A && attr <= 0x0F ? static_cast<char>('A' + attr - 0x0A) : '#';
      else
        line += '?';
    }
    out.push_back(line);
  }
  return out;
}

// The bottom n rows of the well.
inline Rows bottom_rows(std::size_t n) {
  Rows all = well_rows();
  return Rows(all.end() - static_cast<std::ptrdiff_t>(n), all.end());
}

// Empties the well, then draws the picture with its last row at the bottom of the well. 'o' is
// drawn in piece_attr, '#' in attribute 0x09, which no piece has.
inline void set_well(const Rows& picture) {
  text_attr = 0x07;
  fill_chars(well_left, well_top, well_left + 2 * well_width - 1, well_top + well_depth - 1, ' ');
  std::uint8_t first = static_cast<std::uint8_t>(well_depth - picture.size());
  for (std::size_t i = 0; i < picture.size(); ++i)
    for (std::uint8_t c = 0; c < well_width; ++c) {
      char x = picture[i][c];
      std::uint8_t r = static_cast<std::uint8_t>(first + i);
      if (x == 'o') {
        text_attr = piece_attr;
        put_cell(c, r, falling_block);
      } else if (x >= 'A' && x <= 'F') {
        text_attr = static_cast<std::uint8_t>(0x0A + x - 'A');
        put_cell(c, r, settled_block);
      } else if (x == '#') {
        text_attr = 0x09;
        put_cell(c, r, settled_block);
      } else {
        text_attr = 0x07;
        put_cell(c, r, empty_block);
      }
    }
}

// A well picture of 17 rows: `top` rows at the top, the rest empty.
inline Rows top_aligned(const Rows& top) {
  Rows all(well_depth, std::string(well_width, '.'));
  for (std::size_t i = 0; i < top.size(); ++i) all[i] = top[i];
  return all;
}

// What the speaker played: each tone and how long it held, silences left out. Changes at the
// same moment (a divisor written a byte at a time) count as the last of them.
struct Note {
  std::uint32_t hz;
  std::uint64_t ms;
  friend bool operator==(const Note&, const Note&) = default;
};

inline std::ostream& operator<<(std::ostream& o, const Note& n) { return o << n.hz << " Hz " << n.ms << " ms"; }

inline std::vector<Note> heard(const std::vector<hosts::headless::ToneEvent>& events) {
  std::vector<hosts::headless::ToneEvent> settled;
  for (const auto& e : events) {
    if (!settled.empty() && settled.back().t_us == e.t_us)
      settled.back() = e;
    else
      settled.push_back(e);
  }
  std::vector<Note> out;
  for (std::size_t i = 0; i < settled.size(); ++i) {
    if (settled[i].hz == 0) continue;
    std::uint64_t until = i + 1 < settled.size() ? settled[i + 1].t_us : settled[i].t_us;
    out.push_back(Note{settled[i].hz, (until - settled[i].t_us) / 1000});
  }
  return out;
}

// Tunes as the speaker plays them, one after the other: each note 50 ms at the frequency that
// the timer's divisor gives.
inline std::vector<Note> tune_notes(std::initializer_list<const std::uint16_t*> tunes) {
  std::vector<Note> out;
  for (const std::uint16_t* t : tunes)
    for (; *t; ++t) out.push_back(Note{machine::pit_hz / (1193181u / *t), 50});
  return out;
}

inline bool speaker_silent(const test::HeadlessSession& s) {
  return s.host.tones().empty() || s.host.tones().back().hz == 0;
}

class GameTest : public testing::Test {
 protected:
  GameTest() {
    reset_game_state();
    set_well({});
  }

  test::HeadlessSession s;
};

}  // namespace game_test
