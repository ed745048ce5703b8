// The real-time loop: keys polled in 10 ms steps between the drop steps.
#include "base/codepage.h"
#include "kit/cells.h"
#include "kit/dialogs.h"
#include "kit/keys.h"
#include "machine/pc.h"
#include "viewer/game/game.h"
#include "viewer/game/game_window.h"
#include "viewer/game/rules.h"

namespace {

// One key of the loop, told by key_code alone: the letters K, M and P act as Left, Right and
// Down, and an extended key with scan code 9, 27 or 32 as Tab, Esc or Space.
void act_on_key(std::int16_t& n) {
  if (key_code == key_tab) {
    open_game_window(22, 9, 22, 3);
    text_attr = 0x8B;  // blinks
    put_string(28, 10, "PAUZA....."_cp);
    read_key();  // any key ends the pause and is used up, Esc included
    close_game_window();
    key_code = 0;
  }
  if (key_code == key_esc) quit_game = confirm("Koniec gry"_cp);
  if (key_code == key_space) rotate_piece();
  if (key_code == key_arrow_left) shift_well(1);  // Left: the settled contents move right
  if (key_code == key_arrow_right) shift_well(0);
  if (key_code == key_arrow_down) {
    // In the piece's first tick Down only ends the tick: the piece falls one row.
    if (piece_row != 0) hard_drop();
    n = 0;
  }
}

}  // namespace

void play_game() {
  fall_delay = 20;
  do {
    piece_row = 0;
    spawn_piece();
    show_counters();
    do {
      // fall_delay + 1 polls a drop step; one poll once it is 0 or below.
      std::int16_t n = fall_delay;
      do {
        key_code = 0;
        if (poll_key()) act_on_key(n);
        pc::delay(10);
        n = static_cast<std::int16_t>(n - 1);
      } while (n >= 0 && !quit_game);
      settle_test();
      drop_step();
      piece_row = static_cast<std::uint8_t>(piece_row + 1);
    } while (!landed && !quit_game && !game_over);
    clear_full_rows();
    poll_key();  // a key typed ahead is read and dropped
  } while (!quit_game && !game_over);
  show_counters();
  if (game_over) show_game_over();
}
