// KWADRO as the reader meets it: the game screen, the ready prompt, the real-time key loop,
// pause, leaving and game over. The rules themselves are in rules.h.
#pragma once

#include <cstdint>

class Window;

// The player is leaving the game; cleared each time the game is entered.
extern std::uint8_t quit_game;
// The one pop-up the game has open at a time: the ready prompt, the pause or game over.
extern Window* game_window;

// The help line on row 24: 86 characters, 80 shown, the key names marked with '~'.
extern const char* const game_help_line;

// The game's entry point. The main menu calls it after filling the background and gets its
// own screen back with wipe_in; it returns when the player leaves, the game screen still showing.
void run_game();
// The steps of run_game.
void draw_game_title();
void new_game();
void play_game();
void show_game_over();
// A double-framed box that grows downward from two rows to its full height, 40 ms a row.
void grow_box(std::uint8_t left, std::uint8_t top, std::uint8_t right, std::uint8_t bottom, std::uint8_t attribute);
