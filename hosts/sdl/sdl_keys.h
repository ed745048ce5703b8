// SDL's keyboard and text events as the KeyEvents every host hands to KeyInput. SDL's scancodes
// are HID usages, so a key's place passes through as it is.
#pragma once

#include <SDL.h>

#include <optional>

#include "hosts/realtime/key_event.h"

namespace hosts::sdl {

// The modifier and lock bits of SDL's modifier state.
std::uint8_t key_mods(std::uint16_t sdl_mod);
// A key press, release or text event as a KeyEvent; nothing for other events.
std::optional<realtime::KeyEvent> key_event(const SDL_Event& e);

}  // namespace hosts::sdl
