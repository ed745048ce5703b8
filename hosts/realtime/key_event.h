// A key press, release or typed text as a host reports it, in the terms KeyInput takes: the key by
// its place (a HID usage), the modifiers and lock states the host had at the time, and for text
// what the host's layout made of the keys (UTF-8). Each host turns its own events into these.
#pragma once

#include <cstdint>
#include <string>

namespace hosts::realtime {

// Modifier and lock state bits of a KeyEvent.
inline constexpr std::uint8_t mod_none = 0;
inline constexpr std::uint8_t mod_shift = 0x01;
inline constexpr std::uint8_t mod_ctrl = 0x02;
inline constexpr std::uint8_t mod_alt = 0x04;
inline constexpr std::uint8_t mod_num_lock = 0x08;
inline constexpr std::uint8_t mod_caps_lock = 0x10;

struct KeyEvent {
  enum class Kind : std::uint8_t { press, release, text };

  Kind kind = Kind::press;
  std::uint16_t usage = 0;  // press and release: the key's place (hid_usage.h)
  std::uint8_t mods = mod_none;
  bool repeat = false;  // a press the host's typematic repeat made
  std::string text;     // text: UTF-8

  static KeyEvent press(std::uint16_t usage, std::uint8_t mods = mod_none, bool repeat = false) {
    return {Kind::press, usage, mods, repeat, {}};
  }
  static KeyEvent release(std::uint16_t usage, std::uint8_t mods = mod_none) {
    return {Kind::release, usage, mods, false, {}};
  }
  static KeyEvent typed(std::string utf8) { return {Kind::text, 0, mod_none, false, std::move(utf8)}; }
};

}  // namespace hosts::realtime
