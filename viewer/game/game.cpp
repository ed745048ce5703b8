// The game from entry to exit: the ready prompt before every game and the game-over window.
#include "viewer/game/game.h"

#include <cstring>

#include "base/codepage.h"
#include "data/shapes.h"
#include "kit/cells.h"
#include "kit/keys.h"
#include "viewer/game/game_window.h"
#include "viewer/game/rules.h"
#include "viewer/game/well.h"

std::uint8_t quit_game = 0;
Window* game_window = nullptr;

void run_game() {
  draw_game_title();
  do {
    new_game();
    // The key that closed the ready prompt: Esc there leaves, told by key_code alone.
    if (key_code == key_esc)
      quit_game = 1;
    else
      play_game();
  } while (!quit_game);
}

void new_game() {
  // The labels end in spaces: they blank the previous game's numbers.
  text_attr = 0x03;
  put_string(53, 15, "Punkty:        "_cp);
  text_attr = 0x05;
  put_string(53, 17, " Linie:        "_cp);
  text_attr = 0x06;
  put_string(53, 19, "Klocek:        "_cp);

  score = lines = pieces = 0;
  show_counters();

  next_kind = static_cast<std::uint8_t>(random_below(7));
  next_turn = static_cast<std::uint8_t>(random_below(4));
  std::memcpy(shape_grid, shape_table[next_kind * 4 + next_turn], 17);

  fill_chars(well_left, well_top, well_left + 2 * well_width - 1, well_top + well_depth - 1, ' ');
  piece_attr = 0x0A;
  draw_shape(6, 3);

  open_game_window(22, 9, 22, 3);
  text_attr = 0x8D;  // blinks
  put_string(27, 10, "GOTOWY....."_cp);
  read_key();
  game_over = 0;
  close_game_window();
}

void show_game_over() {
  // Keys typed before the window opens never close it.
  while (poll_key()) {
  }
  open_game_window(19, 7, 28, 4);
  text_attr = 0x0C;
  put_string(27, 8, "KONIEC GRY !"_cp);
  text_attr = 0x0A;
  put_string(20, 9, "Studnia została zapełniona"_cp);
  read_key();
  close_game_window();
}
