// SDL's key and text events as the key events every host hands to KeyInput.
#include "hosts/sdl/sdl_keys.h"

#include <gtest/gtest.h>

#include <cstring>

#include "hosts/realtime/hid_usage.h"

namespace {

using hosts::realtime::KeyEvent;
namespace rt = hosts::realtime;

// Zeroing the event leaves key.state at SDL_RELEASED even for a key-down, so the tests pass only
// if press and release are told apart by the event's type.
SDL_Event key(Uint32 type, SDL_Scancode sc, std::uint16_t mod, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.repeat = repeat ? 1 : 0;
  e.key.keysym.scancode = sc;
  e.key.keysym.mod = mod;
  return e;
}

TEST(SdlKeys, PressesAndReleasesKeepTheirPlaceModifiersAndRepeat) {
  // Num Lock is on, yet the usage stays keypad 8: the key's place is reported, not its character.
  const auto down = hosts::sdl::key_event(key(SDL_KEYDOWN, SDL_SCANCODE_KP_8, KMOD_RSHIFT | KMOD_NUM, true));
  ASSERT_TRUE(down);
  EXPECT_EQ(down->kind, KeyEvent::Kind::press);
  EXPECT_EQ(down->usage, hosts::hid::key_kp_8);
  EXPECT_EQ(down->mods, rt::mod_shift | rt::mod_num_lock);
  EXPECT_TRUE(down->repeat);
  // The modifiers come from the event's own mask: right Alt's release reports no Alt.
  const auto up = hosts::sdl::key_event(key(SDL_KEYUP, SDL_SCANCODE_RALT, KMOD_LCTRL | KMOD_CAPS));
  ASSERT_TRUE(up);
  EXPECT_EQ(up->kind, KeyEvent::Kind::release);
  EXPECT_EQ(up->usage, hosts::hid::key_ralt);
  EXPECT_EQ(up->mods, rt::mod_ctrl | rt::mod_caps_lock);
}

TEST(SdlKeys, TextAndOtherEvents) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // Copying at most size - 1 bytes into the zeroed event keeps the final NUL.
  std::strncpy(e.text.text, "ż", sizeof e.text.text - 1);
  const auto text = hosts::sdl::key_event(e);
  ASSERT_TRUE(text);
  EXPECT_EQ(text->kind, KeyEvent::Kind::text);
  EXPECT_EQ(text->text, "ż");
  // Left and right variants fold into one bit per modifier.
  EXPECT_EQ(hosts::sdl::key_mods(KMOD_LALT | KMOD_RCTRL), rt::mod_alt | rt::mod_ctrl);
  SDL_Event other{};
  other.type = SDL_MOUSEMOTION;
  EXPECT_FALSE(hosts::sdl::key_event(other));
  // SDL_NUM_SCANCODES is one past the highest valid scancode, so it yields no event.
  EXPECT_FALSE(hosts::sdl::key_event(key(SDL_KEYDOWN, static_cast<SDL_Scancode>(SDL_NUM_SCANCODES), KMOD_NONE)));
}

}  // namespace
