// A game pad's buttons as keys: each mapped button's press and release is that key's, with the
// keyboard's modifiers and locks; the other buttons and events are no key.
#include "hosts/sdl/gamepads.h"

#include <gtest/gtest.h>

#include "hosts/realtime/hid_usage.h"

namespace {

using hosts::realtime::KeyEvent;
namespace hid = hosts::hid;

// Builds a controller button event by hand, so no pad or SDL initialisation is needed. The type
// and the state field are set to agree, as in a real SDL event, and the remaining fields stay
// zero.
SDL_Event button(std::uint8_t b, bool pressed) {
  SDL_Event e{};
  e.type = pressed ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.button = b;
  e.cbutton.state = pressed ? SDL_PRESSED : SDL_RELEASED;
  return e;
}

// Runs with KMOD_NONE, so what is compared here is the choice of key and the direction; modifiers
// have a test of their own below.
TEST(Gamepads, EachMappedButtonIsItsKeyPressedAndReleased) {
  const struct {
    SDL_GameControllerButton button;
    std::uint16_t key;
  } mapped[] = {
      {SDL_CONTROLLER_BUTTON_DPAD_UP, hid::key_up},     {SDL_CONTROLLER_BUTTON_DPAD_DOWN, hid::key_down},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, hid::key_left}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, hid::key_right},
      {SDL_CONTROLLER_BUTTON_A, hid::key_return},       {SDL_CONTROLLER_BUTTON_B, hid::key_escape},
      {SDL_CONTROLLER_BUTTON_X, hid::key_space},        {SDL_CONTROLLER_BUTTON_START, hid::key_tab},
      {SDL_CONTROLLER_BUTTON_BACK, hid::key_f1},
  };
  for (const auto& m : mapped) {
    const std::optional<KeyEvent> down = hosts::sdl::button_key_event(button(m.button, true), KMOD_NONE);
    // ASSERT, because the lines after it dereference the optional, which is undefined when it is
    // empty.
    ASSERT_TRUE(down) << m.button;
    EXPECT_EQ(down->kind, KeyEvent::Kind::press) << m.button;
    EXPECT_EQ(down->usage, m.key) << m.button;
    EXPECT_FALSE(down->repeat) << m.button;
    const std::optional<KeyEvent> up = hosts::sdl::button_key_event(button(m.button, false), KMOD_NONE);
    ASSERT_TRUE(up) << m.button;
    EXPECT_EQ(up->kind, KeyEvent::Kind::release) << m.button;
    EXPECT_EQ(up->usage, m.key) << m.button;
  }
  // Buttons without a key are checked at both levels: the lookup gives 0, which is no key's usage,
  // and the event conversion gives an empty optional instead of an event with usage 0.
  for (const SDL_GameControllerButton none :
       {SDL_CONTROLLER_BUTTON_Y, SDL_CONTROLLER_BUTTON_GUIDE, SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
        SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_CONTROLLER_BUTTON_LEFTSTICK, SDL_CONTROLLER_BUTTON_RIGHTSTICK}) {
    EXPECT_EQ(hosts::sdl::button_key(static_cast<std::uint8_t>(none)), 0) << none;
    EXPECT_FALSE(hosts::sdl::button_key_event(button(none, true), KMOD_NONE)) << none;
  }
}

// The modifiers come from the second argument, as the button event has none. SDL's left Alt bit
// becomes the side-less `mod_alt`, and comparing the whole mask also shows that no further bit is
// set.
TEST(Gamepads, APressCarriesTheKeyboardsModifiersAndLocks) {
  const std::optional<KeyEvent> e =
      hosts::sdl::button_key_event(button(SDL_CONTROLLER_BUTTON_A, true), KMOD_LALT | KMOD_NUM);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->mods, hosts::realtime::mod_alt | hosts::realtime::mod_num_lock);
}

// SDL_Event is a union, so reading the button fields of another event type would give unrelated
// data. A stick pushed to its full 32767 and a keyboard key press must both be turned down by
// their type.
TEST(Gamepads, OtherEventsAreNoKey) {
  SDL_Event axis{};
  axis.type = SDL_CONTROLLERAXISMOTION;
  axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
  axis.caxis.value = 32767;
  EXPECT_FALSE(hosts::sdl::button_key_event(axis, KMOD_NONE));
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.scancode = SDL_SCANCODE_A;
  EXPECT_FALSE(hosts::sdl::button_key_event(key, KMOD_NONE));
}

}  // namespace
