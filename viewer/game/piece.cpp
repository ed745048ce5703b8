// The falling piece: drawing it, bringing it in and turning it.
#include <cstring>

#include "data/shapes.h"
#include "data/tunes.h"
#include "kit/keys.h"
#include "viewer/game/rules.h"
#include "viewer/game/well.h"

namespace {

void take_shape(std::uint8_t kind, std::uint8_t turn) {
  std::memcpy(shape_grid, shape_table[kind * 4 + turn], 16);
  shape_grid[16] = 0;
}

// The first `rows` rows of shape_grid; draw_shape draws all four.
void draw_shape_rows(std::uint8_t column, std::uint8_t row, std::uint8_t rows) {
  text_attr = piece_attr;
  for (std::uint8_t i = 0; i < rows; ++i)
    for (std::uint8_t k = 0; k < 4; ++k)
      put_string(static_cast<std::uint8_t>(column + 2 * k), static_cast<std::uint8_t>(row + i),
                 shape_grid[4 * i + k] == '1' ? falling_block : empty_block);
}

}  // namespace

void draw_shape(std::uint8_t column, std::uint8_t row) { draw_shape_rows(column, row, 4); }

std::uint8_t box_blocked(std::uint8_t row) {
  for (std::uint8_t i = 0; i < 4; ++i)
    for (std::uint8_t k = 0; k < 4; ++k)
      if (get_char(static_cast<std::uint8_t>(box_left + 2 * k), static_cast<std::uint8_t>(row + i)) == settled_mark)
        return 1;
  return 0;
}

void spawn_piece() {
  piece_kind = next_kind;
  piece_turn = next_turn;
  next_kind = static_cast<std::uint8_t>(random_below(7));
  next_turn = static_cast<std::uint8_t>(random_below(4));

  // The preview is always drawn in 0x0A, whatever colour the piece will fall in.
  take_shape(next_kind, next_turn);
  piece_attr = 0x0A;
  draw_shape(6, 3);

  piece_attr = static_cast<std::uint8_t>(0x0A + random_below(6));
  take_shape(piece_kind, piece_turn);
  // Only the box counts, not the shape: a settled cell anywhere in it ends the game even where
  // the new piece would have fitted.
  game_over = box_blocked(well_top);
  if (!game_over) draw_shape(box_left, well_top);

  pieces = static_cast<std::uint16_t>(pieces + 1);
  if (pieces % 100 == 0) {
    fall_delay = static_cast<std::int16_t>(fall_delay - 3);
    play_tune(tune_speedup);
  }
  if (fall_delay < 0) fall_delay = static_cast<std::int16_t>(fall_delay + 1);
}

void rotate_piece() {
  if (box_blocked(cell_row(piece_row))) return;
  std::uint8_t turn = piece_turn == 0 ? 3 : static_cast<std::uint8_t>(piece_turn - 1);

  // The original redrew the whole box wherever it stood: near the bottom the box reaches over the
  // well's bottom frame and the row under it, and what it wrote there stayed as debris. Here a
  // turn that would put a cell below the well is refused, and only the box rows inside the well
  // are redrawn, so nothing is ever written outside it.
  std::uint8_t rows_inside = piece_row >= well_depth ? 0 : static_cast<std::uint8_t>(well_depth - piece_row);
  if (rows_inside > 4) rows_inside = 4;
  const char* turned = shape_table[piece_kind * 4 + turn];
  for (std::uint8_t i = rows_inside; i < 4; ++i)
    for (std::uint8_t k = 0; k < 4; ++k)
      if (turned[4 * i + k] == '1') return;

  piece_turn = turn;
  take_shape(piece_kind, piece_turn);
  draw_shape_rows(box_left, cell_row(piece_row), rows_inside);
}
