/*
 * Turns one SDL event into at most one KeyEvent: the scancode passes on unchanged as a HID usage,
 * and SDL's modifier word is folded into the project's own bits. Nothing is kept between calls, so
 * repeat and modifier state come from the event itself.
 */
#include "hosts/sdl/sdl_keys.h"

#include "hosts/realtime/hid_usage.h"

namespace hosts::sdl {

static_assert(SDL_SCANCODE_A == hid::key_a && SDL_SCANCODE_RETURN == hid::key_return &&
                  SDL_SCANCODE_NUMLOCKCLEAR == hid::key_numlock && SDL_SCANCODE_KP_ENTER == hid::key_kp_enter &&
                  SDL_SCANCODE_NONUSBACKSLASH == hid::key_nonusbackslash && SDL_SCANCODE_RGUI == hid::key_rgui,
              "SDL's scancodes are HID usages");

std::uint8_t key_mods(std::uint16_t sdl_mod) {
  std::uint8_t mods = realtime::mod_none;
  // KMOD_SHIFT, KMOD_CTRL and KMOD_ALT each cover the left and the right key, so either side sets
  // the same bit.
  if (sdl_mod & KMOD_SHIFT) mods |= realtime::mod_shift;
  if (sdl_mod & KMOD_CTRL) mods |= realtime::mod_ctrl;
  if (sdl_mod & KMOD_ALT) mods |= realtime::mod_alt;
  if (sdl_mod & KMOD_NUM) mods |= realtime::mod_num_lock;
  if (sdl_mod & KMOD_CAPS) mods |= realtime::mod_caps_lock;
  return mods;
}

std::optional<realtime::KeyEvent> key_event(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const SDL_Scancode sc = e.key.keysym.scancode;
      // The 16-bit cast below relies on this range check.
      if (sc < 0 || sc >= static_cast<int>(hid::usage_count)) return std::nullopt;
      const auto usage = static_cast<std::uint16_t>(sc);
      const std::uint8_t mods = key_mods(e.key.keysym.mod);
      if (e.type == SDL_KEYUP) return realtime::KeyEvent::release(usage, mods);
      return realtime::KeyEvent::press(usage, mods, e.key.repeat != 0);
    }
    case SDL_TEXTINPUT: return realtime::KeyEvent::typed(e.text.text);
    default: return std::nullopt;
  }
}

}  // namespace hosts::sdl
