// Game controllers as keys: beyond the original (a DOS program of its day read the keyboard),
// for players who sit at a game pad. SDL's game controller layer names each pad's buttons as an
// Xbox-style pad has them, and the host turns a press and release of these into the same key
// events a keyboard gives (key_event.h), which go the one key path (KeyInput) into the machine:
//
//   d-pad     the arrow keys        A      Enter        B     Esc
//   X         Space                 Start  Tab          Back  F1
//
// So a pad moves through the menu, opens and leaves an article, and plays KWADRO (arrows, Space
// to turn, Tab to pause). The other buttons and the sticks stand for no key. A held button is one
// press, as a key held down is before its typematic repeat starts. A pad's buttons count only
// while the window has the focus, as keys do (SDL's default).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <optional>

#include "hosts/realtime/key_event.h"

namespace hosts::sdl {

// The key (a HID usage) a game controller button stands for; 0 for none.
std::uint16_t button_key(std::uint8_t sdl_button);

// A controller button's press or release as a key event, with the keyboard's modifiers and locks
// as SDL has them (`sdl_mod`); nothing for a button of no key, or another event.
std::optional<realtime::KeyEvent> button_key_event(const SDL_Event& e, std::uint16_t sdl_mod);

// The game controllers SDL finds, open while they are plugged in: SDL's game controller
// subsystem for the object's lifetime (none, and no pads, where it cannot start).
class Gamepads {
 public:
  Gamepads();
  ~Gamepads();
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  // A controller added (opened) or removed (closed); other events are not its own.
  void device_event(const SDL_Event& e);
  std::size_t open() const { return open_.size(); }

 private:
  bool started_ = false;
  std::map<SDL_JoystickID, SDL_GameController*> open_;
};

}  // namespace hosts::sdl
