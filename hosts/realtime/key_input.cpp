/*
 * Decides for each host event whether it reaches the machine as scan bytes, as code page 852 bytes
 * in the keyboard queue, or not at all. A batch is walked with one event of lookahead, so that a
 * press can absorb the text it produced. The held_back_ bits outlive the batch, because a key's
 * release may arrive in a later one; one KeyInput must therefore see both.
 */
#include "hosts/realtime/key_input.h"

#include "base/codepage.h"
#include "hosts/realtime/set1_keys.h"
#include "machine/bios_keyboard.h"
#include "machine/machine.h"

namespace hosts::realtime {

using machine::Machine;

namespace {

constexpr std::uint8_t flag_num_lock = 0x20;
constexpr std::uint8_t flag_caps_lock = 0x40;

bool is_lock_key(std::uint16_t usage) {
  return usage == hid::key_capslock || usage == hid::key_numlock || usage == hid::key_scrolllock;
}

void type_text(Machine& m, std::string_view utf8) {
  for (char b : text_bytes(utf8)) m.keyboard().push(static_cast<std::uint8_t>(b));
}

}  // namespace

bool beyond_ascii(std::string_view utf8) {
  for (char c : utf8)
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  return false;
}

std::string text_bytes(std::string_view utf8) {
  std::string out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const int b = codepage::cp852_byte(utf8::next_lenient(utf8, i));
    if (b >= 0x20 && b != 0x7F) out += static_cast<char>(b);
  }
  return out;
}

// Only the two lock bits are replaced: flags 0x61 with mods 0x08 clears to 0x01, then becomes
// 0x21.
std::uint8_t with_host_locks(std::uint8_t flags, std::uint8_t mods) {
  flags = static_cast<std::uint8_t>(flags & ~(flag_num_lock | flag_caps_lock));
  if (mods & mod_num_lock) flags |= flag_num_lock;
  if (mods & mod_caps_lock) flags |= flag_caps_lock;
  return flags;
}

void KeyInput::send(Machine& m, std::uint16_t usage, bool pressed, std::uint8_t mods) {
  if (!is_lock_key(usage)) {
    std::uint8_t& flags = m.bios_data()[machine::bda_kb_flags];
    flags = with_host_locks(flags, mods);
  }
  const ScanBytes s = scan_bytes(usage, pressed);
  for (std::uint8_t i = 0; i < s.count; ++i) m.keyboard_scan(s.bytes[i]);
}

int KeyInput::feed(std::span<const KeyEvent> batch, Machine& m) {
  int toggles = 0;
  for (std::size_t i = 0; i < batch.size(); ++i) {
    const Effect fx = feed_one(batch[i], i + 1 < batch.size() ? &batch[i + 1] : nullptr, m);
    if (fx.toggle_fullscreen) ++toggles;
    // Steps over the text event already typed with its press.
    if (fx.took_next) ++i;
  }
  return toggles;
}

KeyInput::Effect KeyInput::feed_one(const KeyEvent& event, const KeyEvent* next, Machine& m) {
  Effect fx;
  if (event.kind == KeyEvent::Kind::text) {
    // Text that came without its key press in front (an input method's, a compose sequence's).
    if (!m.keyboard_hooked() && beyond_ascii(event.text)) type_text(m, event.text);
    return fx;
  }

  const std::uint16_t usage = event.usage;
  // Guards the held_back_ indexing below, which does no range check of its own.
  if (usage >= hid::usage_count) return fx;
  const std::uint8_t mods = event.mods;
  if (event.kind == KeyEvent::Kind::release) {
    // The machine never saw this key go down, so its release is swallowed and the mark cleared for
    // the next press.
    if (held_back_[usage]) {
      held_back_[usage] = false;
      return fx;
    }
    // Pause has no release to send: its Ctrl press already delivered both make and break codes.
    if (usage != hid::key_pause) send(m, usage, false, mods);
    return fx;
  }

  if (usage == hid::key_return && (mods & mod_alt)) {
    held_back_[usage] = true;
    // Typematic repeats are held back too but do not toggle, so keeping Alt+Enter down switches
    // once.
    fx.toggle_fullscreen = !event.repeat;
    return fx;
  }
  if (usage == hid::key_pause) {
    // Ctrl+Break: the keyboard sends make and break at once, with E0 in front of the Scroll Lock code.
    if ((mods & mod_ctrl) && !event.repeat)
      for (std::uint8_t b : {std::uint8_t{0xE0}, std::uint8_t{0x46}, std::uint8_t{0xE0}, std::uint8_t{0xC6}})
        m.keyboard_scan(b);
    return fx;
  }
  if (next && next->kind == KeyEvent::Kind::text && beyond_ascii(next->text) && !m.keyboard_hooked()) {
    held_back_[usage] = true;
    type_text(m, next->text);
    fx.took_next = true;
    return fx;
  }
  // An earlier press may have left the mark set, as when Alt is let go while Enter still repeats.
  // This press is sent, so its release must be as well.
  held_back_[usage] = false;
  send(m, usage, true, mods);
  return fx;
}

}  // namespace hosts::realtime
