// The game's pop-ups (ready prompt, pause, game over): heap windows in attribute 0x0E with the
// double frame and no title, kept in game_window until they are destroyed.
#pragma once

#include <new>

#include "kit/windows.h"
#include "viewer/game/game.h"

inline void open_game_window(std::uint8_t c, std::uint8_t r, std::uint8_t w, std::uint8_t h) {
  game_window = new (std::nothrow) Window(c, r, w, h, 0x0E, 2, "");
}

// Puts back the cells the window covered.
inline void close_game_window() {
  delete game_window;
  game_window = nullptr;
}
