#include "hosts/vt/raw_keys.h"

#include <array>

#include "hosts/realtime/set1_keys.h"

namespace hosts::vt {

using realtime::KeyEvent;

namespace {

// The inverse of set1_keys.h, built once: [grey][code] -> usage.
const std::array<std::array<std::uint16_t, 128>, 2>& scan_table() {
  static const std::array<std::array<std::uint16_t, 128>, 2> table = [] {
    std::array<std::array<std::uint16_t, 128>, 2> t{};
    for (std::uint16_t usage = 1; usage < hid::usage_count; ++usage) {
      const realtime::Set1Key k = realtime::set1_key(usage);
      if (k.code != 0 && k.code < 0x80 && t[k.grey][k.code] == 0) t[k.grey][k.code] = usage;
    }
    // What set1_keys.h does not send, but a keyboard does: Print Screen's E0 37, and Ctrl+Pause's
    // E0 46 (Pause with Ctrl held).
    t[1][0x37] = hid::key_printscreen;
    t[1][0x46] = hid::key_pause;
    return t;
  }();
  return table;
}

constexpr std::uint8_t pause_sequence[] = {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5};

bool is_function_key(std::uint16_t usage) { return (usage >= hid::key_f1 && usage <= hid::key_f12); }

}  // namespace

std::uint16_t usage_of_scan(std::uint8_t code, bool grey) { return code < 0x80 ? scan_table()[grey][code] : 0; }

std::uint8_t RawKeys::mods() const {
  std::uint8_t m = locks_;
  if (held_[hid::key_lshift] || held_[hid::key_rshift]) m |= realtime::mod_shift;
  if (held_[hid::key_lctrl] || held_[hid::key_rctrl]) m |= realtime::mod_ctrl;
  if (held_[hid::key_lalt] || held_[hid::key_ralt]) m |= realtime::mod_alt;
  return m;
}

RawKeysResult RawKeys::feed(const std::uint8_t* bytes, std::size_t count) {
  RawKeysResult out;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t b = bytes[i];
    if (pause_bytes_ > 0) {
      // Inside E1 1D 45 E1 9D C5: Pause pressed once the make half is in, released at its end.
      if (b == pause_sequence[pause_bytes_]) {
        if (++pause_bytes_ == 3) key(hid::key_pause, true, out);
        if (pause_bytes_ == 6) {
          key(hid::key_pause, false, out);
          pause_bytes_ = 0;
        }
        continue;
      }
      pause_bytes_ = 0;  // not Pause after all: the byte is read afresh
    }
    if (b == 0xE1) {
      pause_bytes_ = 1;
      prefix_ = 0;
      continue;
    }
    if (b == 0xE0) {
      prefix_ = 0xE0;
      continue;
    }
    const bool grey = prefix_ == 0xE0;
    prefix_ = 0;
    const std::uint8_t code = b & 0x7F;
    // The keyboard's fake shifts round the grey keys.
    if (grey && (code == 0x2A || code == 0x36)) continue;
    if (const std::uint16_t usage = usage_of_scan(code, grey)) key(usage, !(b & 0x80), out);
  }
  return out;
}

void RawKeys::key(std::uint16_t usage, bool pressed, RawKeysResult& out) {
  if (!pressed) {
    if (!held_[usage] && usage != hid::key_pause) return;  // a release whose press was not seen
    held_[usage] = false;
    if (kept_[usage]) {
      kept_[usage] = false;
      return;
    }
    out.events.push_back(KeyEvent::release(usage, mods()));
    return;
  }
  const bool repeat = held_[usage];
  if (!repeat && usage == hid::key_capslock) locks_ ^= realtime::mod_caps_lock;
  if (!repeat && usage == hid::key_numlock) locks_ ^= realtime::mod_num_lock;
  held_[usage] = true;
  if (kept_[usage]) return;
  if (is_function_key(usage) && (mods() & realtime::mod_alt)) {
    kept_[usage] = true;
    if (!repeat) out.switch_to = usage - hid::key_f1 + 1;
    return;
  }
  // Pause has no release: KeyInput takes it as it comes.
  if (usage == hid::key_pause) held_[usage] = false;
  out.events.push_back(KeyEvent::press(usage, mods(), repeat));
}

std::vector<KeyEvent> RawKeys::release_all() {
  std::vector<KeyEvent> out;
  for (std::uint16_t usage = 0; usage < hid::usage_count; ++usage) {
    if (!held_[usage]) continue;
    held_[usage] = false;
    if (kept_[usage]) {
      kept_[usage] = false;
      continue;
    }
    out.push_back(KeyEvent::release(usage, mods()));
  }
  prefix_ = 0;
  pause_bytes_ = 0;
  return out;
}

}  // namespace hosts::vt
