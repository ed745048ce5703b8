/*
 * Turns game controller buttons into the key events a keyboard gives, and keeps controllers open
 * while they are plugged in. The mapping holds no state: button_key_event looks the button up
 * through button_key and wraps the result as a press or a release. Gamepads lives on the device
 * events: a pad it opens stays in open_, under its instance id, until it is removed or the object
 * dies.
 */
#include "hosts/sdl/gamepads.h"

#include "hosts/realtime/hid_usage.h"
#include "hosts/sdl/sdl_keys.h"

namespace hosts::sdl {

std::uint16_t button_key(std::uint8_t sdl_button) {
  switch (sdl_button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return hid::key_up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return hid::key_down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return hid::key_left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return hid::key_right;
    case SDL_CONTROLLER_BUTTON_A: return hid::key_return;
    case SDL_CONTROLLER_BUTTON_B: return hid::key_escape;
    case SDL_CONTROLLER_BUTTON_X: return hid::key_space;
    case SDL_CONTROLLER_BUTTON_START: return hid::key_tab;
    case SDL_CONTROLLER_BUTTON_BACK: return hid::key_f1;
    default: return 0;
  }
}

std::optional<realtime::KeyEvent> button_key_event(const SDL_Event& e, std::uint16_t sdl_mod) {
  // SDL_Event is a union, so the type is checked before cbutton is read.
  if (e.type != SDL_CONTROLLERBUTTONDOWN && e.type != SDL_CONTROLLERBUTTONUP) return std::nullopt;
  const std::uint16_t usage = button_key(e.cbutton.button);
  if (usage == 0) return std::nullopt;
  const std::uint8_t mods = key_mods(sdl_mod);
  if (e.type == SDL_CONTROLLERBUTTONUP) return realtime::KeyEvent::release(usage, mods);
  return realtime::KeyEvent::press(usage, mods);
}

Gamepads::Gamepads() : started_(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {}

Gamepads::~Gamepads() {
  // The pads are closed while the subsystem still runs; the quit comes last, and only to match a
  // start that succeeded.
  for (const auto& [id, pad] : open_) SDL_GameControllerClose(pad);
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Gamepads::device_event(const SDL_Event& e) {
  if (e.type == SDL_CONTROLLERDEVICEADDED) {
    // The event names the device by its index; it is known by its instance from then on.
    SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which);
    if (!pad) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    if (!open_.emplace(id, pad).second) SDL_GameControllerClose(pad);  // already open: SDL counts opens
  } else if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
    if (auto it = open_.find(e.cdevice.which); it != open_.end()) {
      SDL_GameControllerClose(it->second);
      open_.erase(it);
    }
  }
}

}  // namespace hosts::sdl
