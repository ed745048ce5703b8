#include "hosts/sdl/sdl_keys.h"

#include "hosts/realtime/hid_usage.h"

namespace machine::sdl {

static_assert(SDL_SCANCODE_A == hosts::hid::key_a && SDL_SCANCODE_RETURN == hosts::hid::key_return &&
                  SDL_SCANCODE_NUMLOCKCLEAR == hosts::hid::key_numlock && SDL_SCANCODE_KP_ENTER == hosts::hid::key_kp_enter &&
                  SDL_SCANCODE_NONUSBACKSLASH == hosts::hid::key_nonusbackslash && SDL_SCANCODE_RGUI == hosts::hid::key_rgui,
              "SDL's scancodes are HID usages");

std::uint8_t key_mods(std::uint16_t sdl_mod) {
  std::uint8_t mods = hosts::realtime::mod_none;
  if (sdl_mod & KMOD_SHIFT) mods |= hosts::realtime::mod_shift;
  if (sdl_mod & KMOD_CTRL) mods |= hosts::realtime::mod_ctrl;
  if (sdl_mod & KMOD_ALT) mods |= hosts::realtime::mod_alt;
  if (sdl_mod & KMOD_NUM) mods |= hosts::realtime::mod_num_lock;
  if (sdl_mod & KMOD_CAPS) mods |= hosts::realtime::mod_caps_lock;
  return mods;
}

std::optional<hosts::realtime::KeyEvent> key_event(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const SDL_Scancode sc = e.key.keysym.scancode;
      if (sc < 0 || sc >= static_cast<int>(hosts::hid::usage_count)) return std::nullopt;
      const auto usage = static_cast<std::uint16_t>(sc);
      const std::uint8_t mods = key_mods(e.key.keysym.mod);
      if (e.type == SDL_KEYUP) return hosts::realtime::KeyEvent::release(usage, mods);
      return hosts::realtime::KeyEvent::press(usage, mods, e.key.repeat != 0);
    }
    case SDL_TEXTINPUT: return hosts::realtime::KeyEvent::typed(e.text.text);
    default: return std::nullopt;
  }
}

}  // namespace machine::sdl
