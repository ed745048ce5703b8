// The game's state: all of it global, as the original kept it.
#include "viewer/game/rules.h"

const char empty_block[3] = "  ";
const char falling_block[3] = {static_cast<char>(229), static_cast<char>(230), 0};
const char settled_block[3] = {static_cast<char>(231), static_cast<char>(232), 0};

std::uint16_t score = 0;
std::uint16_t lines = 0;
std::uint16_t pieces = 0;

std::uint8_t piece_kind = 0;
std::uint8_t piece_turn = 0;
std::uint8_t next_kind = 0;
std::uint8_t next_turn = 0;
std::uint8_t piece_attr = 0x0A;
char shape_grid[17] = "0000000000000000";
std::uint8_t piece_row = 0;
std::int16_t fall_delay = 20;
std::uint8_t landed = 0;
std::uint8_t game_over = 0;
