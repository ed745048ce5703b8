// KWADRO's rules: the pieces, the well and the scoring. The game keeps no board in memory: the
// text screen is the board. Well cell (c, r), c = 0-13 and r = 0-16, is screen columns 19 + 2c
// and 20 + 2c of screen row 3 + r; its state is the character in the left column (the mark) and
// its colour the attribute of both. The falling piece always lies in the 4 x 4 box of cells 5-8
// whose top row is well row piece_row; Left and Right turn the settled contents of the well
// under it, cyclically, instead of moving it.
#pragma once

#include <cstdint>

// Cells are drawn as two characters; only the left one (the mark) is ever read back.
extern const char empty_block[3];    // "  ": mark 32
extern const char falling_block[3];  // 229, 230: mark 229
extern const char settled_block[3];  // 231, 232: mark 231

inline constexpr std::uint8_t empty_mark = 32;
inline constexpr std::uint8_t falling_mark = 229;
inline constexpr std::uint8_t settled_mark = 231;

// The counters wrap from 65535 to 0 without notice.
extern std::uint16_t score;
extern std::uint16_t lines;
extern std::uint16_t pieces;  // the piece that ended the game included

extern std::uint8_t piece_kind;  // 0-6
extern std::uint8_t piece_turn;  // 0-3
extern std::uint8_t next_kind;
extern std::uint8_t next_turn;
// What draw_shape draws in: 0x0A for the preview, otherwise the falling piece's colour (0x0A-0x0F).
extern std::uint8_t piece_attr;
// The shape being drawn, copied from shape_table.
extern char shape_grid[17];
// Drop steps the falling piece has made since it came in: the top well row of its box.
extern std::uint8_t piece_row;
// Extra key polls per drop step; 20 at the start of every game, 3 less every 100th piece.
extern std::int16_t fall_delay;
extern std::uint8_t landed;     // set by settle_test when the piece has come to rest
extern std::uint8_t game_over;  // set by spawn_piece when a new piece has no room

// shape_grid as a 4 x 4 block of two-column cells with its top-left character at (column, row);
// all sixteen cells are written, blanks included.
void draw_shape(std::uint8_t column, std::uint8_t row);
// Whether a settled mark lies anywhere in the piece box whose top is that screen row.
std::uint8_t box_blocked(std::uint8_t row);
// The next piece becomes the falling one and a new next piece is chosen and previewed.
void spawn_piece();
// Sets landed; when set, the falling piece has already become settled cells.
void settle_test();
// Every falling cell one row down. It tests nothing: settle_test must run first.
void drop_step();
// to_right = 1 moves the settled contents one cell to the right (the Left key), 0 to the left.
std::uint8_t shift_allowed(std::uint8_t to_right);
void shift_well(std::uint8_t to_right);
// A quarter turn clockwise, if the box is free.
void rotate_piece();
// Removes the full rows and scores them; every 100th row calls row_bonus.
void clear_full_rows();
void row_bonus();
// The piece falls until it lands, rows are removed and the next piece comes in.
void hard_drop();
// The three counters into the counter panel.
void show_counters();
// One of the tunes: 50 ms a note, no gap between notes, silence after the last.
void play_tune(const std::uint16_t* list);
