/*
 * Translates SDL keyboard events into machine input by two routes. Ordinary keys go in as scan
 * codes through send, while text beyond ASCII is converted to code page 852 and pushed straight
 * into the key queue, unless the program has hooked the keyboard. held_back_ remembers presses
 * that were not sent, so that feed can swallow their releases too.
 */
#include "machine/frontends/sdl/key_input.h"

#include "machine/bios_keyboard.h"
#include "machine/codepage.h"
#include "machine/frontends/sdl/keymap.h"
#include "machine/machine.h"

namespace machine::sdl {

namespace {

constexpr std::uint8_t flag_num_lock = 0x20;
constexpr std::uint8_t flag_caps_lock = 0x40;

bool is_lock_key(SDL_Scancode sc) {
  return sc == SDL_SCANCODE_CAPSLOCK || sc == SDL_SCANCODE_NUMLOCKCLEAR || sc == SDL_SCANCODE_SCROLLLOCK;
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
    const int b = codepage::cp852_byte(codepage::next_utf8(utf8, i));
    // Characters without a code, control codes and DEL are dropped rather than failing the whole
    // text.
    if (b >= 0x20 && b != 0x7F) out += static_cast<char>(b);
  }
  return out;
}

std::uint8_t with_host_locks(std::uint8_t flags, std::uint16_t sdl_mod) {
  flags = static_cast<std::uint8_t>(flags & ~(flag_num_lock | flag_caps_lock));
  if (sdl_mod & KMOD_NUM) flags |= flag_num_lock;
  if (sdl_mod & KMOD_CAPS) flags |= flag_caps_lock;
  return flags;
}

void KeyInput::send(Machine& m, SDL_Scancode scancode, bool pressed, std::uint16_t mod) {
  // bios_keyboard_scan toggles the flag on a lock key's press; copying the host's state first
  // could make that toggle undo it.
  if (!is_lock_key(scancode)) {
    std::uint8_t& flags = m.bios_data()[bda_kb_flags];
    flags = with_host_locks(flags, mod);
  }
  const ScanBytes s = scan_bytes(scancode, pressed);
  for (std::uint8_t i = 0; i < s.count; ++i) m.keyboard_scan(s.bytes[i]);
}

KeyInput::Effect KeyInput::feed(const SDL_Event& event, const SDL_Event* next, Machine& m) {
  Effect fx;
  if (event.type == SDL_TEXTINPUT) {
    // Text that came without its key press in front (an input method's, a compose sequence's).
    if (!m.keyboard_hooked() && beyond_ascii(event.text.text)) type_text(m, event.text.text);
    return fx;
  }
  if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) return fx;

  const SDL_Scancode sc = event.key.keysym.scancode;
  // The scancode indexes held_back_ below, so values out of range are turned away first.
  if (sc < 0 || sc >= SDL_NUM_SCANCODES) return fx;
  const std::uint16_t mod = event.key.keysym.mod;
  if (event.type == SDL_KEYUP) {
    // The machine saw no press for this key, so it must not see a lone release.
    if (held_back_[sc]) {
      held_back_[sc] = false;
      return fx;
    }
    if (sc != SDL_SCANCODE_PAUSE) send(m, sc, false, mod);
    return fx;
  }

  if (sc == SDL_SCANCODE_RETURN && (mod & KMOD_ALT)) {
    held_back_[sc] = true;
    // Auto-repeat of a held Alt+Enter is swallowed without toggling again.
    fx.toggle_fullscreen = event.key.repeat == 0;
    return fx;
  }
  if (sc == SDL_SCANCODE_PAUSE) {
    // Ctrl+Break: the keyboard sends make and break at once, with E0 in front of the Scroll Lock code.
    if ((mod & KMOD_CTRL) && event.key.repeat == 0)
      for (std::uint8_t b : {std::uint8_t{0xE0}, std::uint8_t{0x46}, std::uint8_t{0xE0}, std::uint8_t{0xC6}}) m.keyboard_scan(b);
    return fx;
  }
  // The text event following the press replaces its scan codes. took_next tells the caller that
  // this event is used up; feeding it again would type the text twice.
  if (next && next->type == SDL_TEXTINPUT && beyond_ascii(next->text.text) && !m.keyboard_hooked()) {
    held_back_[sc] = true;
    type_text(m, next->text.text);
    fx.took_next = true;
    return fx;
  }
  // Clears a mark left by an earlier held-back press, as when Alt is let go while Enter still
  // repeats; the release then goes through.
  held_back_[sc] = false;
  send(m, sc, true, mod);
  return fx;
}

}  // namespace machine::sdl
