// The piece's fall: the landing test, the drop step and the hard drop.
#include "data/tunes.h"
#include "viewer/game/rules.h"
#include "viewer/game/well.h"

void settle_test() {
  landed = 0;
  for (std::uint8_t r = 0; r < well_depth; ++r)
    for (std::uint8_t c = 0; c < well_width; ++c)
      if (cell_mark(c, r) == falling_mark &&
          (r == well_depth - 1 || cell_mark(c, static_cast<std::uint8_t>(r + 1)) == settled_mark))
        landed = 1;
  if (!landed) return;

  score = static_cast<std::uint16_t>(score + 1);
  text_attr = piece_attr;
  for (std::uint8_t r = 0; r < well_depth; ++r)
    for (std::uint8_t c = 0; c < well_width; ++c)
      if (cell_mark(c, r) == falling_mark) put_cell(c, r, settled_block);
  play_tune(tune_landed);
}

void drop_step() {
  text_attr = piece_attr;
  // From the bottom up, so that every falling cell moves exactly one row.
  for (std::uint8_t r = well_depth - 1; r-- > 0;)
    for (std::uint8_t c = 0; c < well_width; ++c)
      if (cell_mark(c, r) == falling_mark) {
        put_cell(c, static_cast<std::uint8_t>(r + 1), falling_block);
        put_cell(c, r, empty_block);
      }
}

void hard_drop() {
  for (;;) {
    settle_test();
    if (landed) break;
    drop_step();
  }
  clear_full_rows();
  piece_row = 0;
  spawn_piece();
  show_counters();
}
