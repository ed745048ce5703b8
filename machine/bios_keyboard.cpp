#include "machine/bios_keyboard.h"

namespace machine {

namespace {

// Characters of the US layout for make codes 0x00-0x39: without and with Shift (0: none).
constexpr char plain_chars[] =
    "\0\x1b"
    "1234567890-=\b\t"
    "qwertyuiop[]\r\0"
    "asdfghjkl;'`\0\\"
    "zxcvbnm,./\0*\0 ";
constexpr char shift_chars[] =
    "\0\x1b"
    "!@#$%^&*()_+\b\0"
    "QWERTYUIOP{}\r\0"
    "ASDFGHJKL:\"~\0|"
    "ZXCVBNM<>?\0*\0 ";
static_assert(sizeof(plain_chars) == 0x3A + 1 && sizeof(shift_chars) == 0x3A + 1);

// Scan codes DOS hands out for the cursor block (keypad without Num Lock, and the grey keys):
// Home Up PgUp - Left 5 Right + End Down PgDn Ins Del, plain / Ctrl / Alt.
constexpr std::uint8_t pad_ctrl[13] = {0x77, 0x8D, 0x84, 0, 0x73, 0, 0x74, 0, 0x75, 0x91, 0x76, 0x92, 0x93};
constexpr std::uint8_t pad_alt[13] = {0x97, 0x98, 0x99, 0, 0x9B, 0, 0x9D, 0, 0x9F, 0xA0, 0xA1, 0xA2, 0xA3};

bool is_letter_scan(std::uint8_t s) {
  return (s >= 0x10 && s <= 0x19) || (s >= 0x1E && s <= 0x26) || (s >= 0x2C && s <= 0x32);
}

}  // namespace

void bios_keyboard_scan(std::uint8_t scan, std::array<std::uint8_t, 256>& bda, Keyboard& kb) {
  std::uint8_t& flags = bda[bda_kb_flags];
  std::uint8_t& flags2 = bda[bda_kb_flags2];
  std::uint8_t& status = bda[bda_kb_status];
  if (scan == 0xE0) {
    status |= 0x02;
    return;
  }
  if (scan == 0xE1) {  // Pause: E1 1D 45 (E1 9D C5 on release)
    status |= 0x01;
    return;
  }
  if (status & 0x01) {
    // The rest of a Pause sequence is neither left Ctrl nor Num Lock. The pause itself (the
    // BIOS waiting for the next key) is not modelled.
    if (scan != 0x1D && scan != 0x9D) status &= static_cast<std::uint8_t>(~0x01);
    return;
  }
  const bool grey = status & 0x02;
  status &= static_cast<std::uint8_t>(~0x02);
  const bool release = scan & 0x80;
  const std::uint8_t code = scan & 0x7F;

  auto hold = [&](std::uint8_t& byte, std::uint8_t bit) {
    byte = release ? static_cast<std::uint8_t>(byte & ~bit) : static_cast<std::uint8_t>(byte | bit);
  };
  auto sync_ctrl_alt = [&] {
    flags = static_cast<std::uint8_t>(flags & ~0x0C);
    if ((flags2 & 0x01) || (status & 0x04)) flags |= 0x04;
    if ((flags2 & 0x02) || (status & 0x08)) flags |= 0x08;
  };
  switch (code) {
    // E0 2A and E0 36 are the fake Shifts the keyboard wraps grey keys in: not a Shift key.
    case 0x2A:
      if (!grey) hold(flags, 0x02);
      return;
    case 0x36:
      if (!grey) hold(flags, 0x01);
      return;
    case 0x1D:
      hold(grey ? status : flags2, grey ? 0x04 : 0x01);
      sync_ctrl_alt();
      return;
    case 0x38:
      hold(grey ? status : flags2, grey ? 0x08 : 0x02);
      sync_ctrl_alt();
      return;
    case 0x3A:
    case 0x45:
    case 0x46: {
      std::uint8_t bit = code == 0x3A ? 0x40 : code == 0x45 ? 0x20 : 0x10;
      if (code == 0x46 && !release && (flags & 0x04)) {  // Ctrl-Break
        kb.request_break();
        return;
      }
      if (!release && !(flags2 & bit)) flags ^= bit;
      hold(flags2, bit);
      return;
    }
    default: break;
  }
  if (release) {
    if (code == 0x52) flags2 = static_cast<std::uint8_t>(flags2 & ~0x80);  // Ins no longer held
    return;
  }

  const bool shift = flags & 0x03, ctrl = flags & 0x04, alt = flags & 0x08;
  auto ext = [&](std::uint8_t s) { kb.push({0, s}); };

  if (code >= 0x3B && code <= 0x44) {  // F1-F10
    std::uint8_t n = static_cast<std::uint8_t>(code - 0x3B);
    ext(static_cast<std::uint8_t>((alt ? 0x68 : ctrl ? 0x5E : shift ? 0x54 : 0x3B) + n));
    return;
  }
  if (code == 0x57 || code == 0x58) {  // F11, F12
    std::uint8_t n = static_cast<std::uint8_t>(code - 0x57);
    ext(static_cast<std::uint8_t>((alt ? 0x8B : ctrl ? 0x89 : shift ? 0x87 : 0x85) + n));
    return;
  }
  if (code >= 0x47 && code <= 0x53) {  // cursor block and keypad
    std::uint8_t n = static_cast<std::uint8_t>(code - 0x47);
    bool digits = !grey && ((flags & 0x20) != 0) != shift;
    if (code == 0x4A || code == 0x4E) {
      kb.push(code == 0x4A ? '-' : '+');
    } else if (digits) {
      static constexpr char pad_digits[] = "789-456+1230.";
      kb.push(static_cast<std::uint8_t>(pad_digits[n]));
    } else if (code == 0x4C) {
      // keypad 5 without Num Lock gives nothing
    } else {
      // Insert state: flipped once a press, not again by the key's repeats while it is held.
      if (code == 0x52 && !ctrl && !alt) {
        if (!(flags2 & 0x80)) flags ^= 0x80;
        flags2 |= 0x80;
      }
      ext(alt ? pad_alt[n] : ctrl ? pad_ctrl[n] : code);
    }
    return;
  }
  if (grey && code == 0x35) {  // keypad /
    kb.push('/');
    return;
  }
  if (code >= sizeof(plain_chars) - 1) return;

  if (alt) {
    if (is_letter_scan(code))
      ext(code);
    else if (code >= 0x02 && code <= 0x0D)
      ext(static_cast<std::uint8_t>(code + 0x76));  // Alt+1 ... Alt+=
    else if (code == 0x01 || code == 0x0E || code == 0x1C)
      ext(code);
    else if (code == 0x0F)
      ext(0xA5);
    else if (code == 0x39)
      kb.push(' ');
    return;
  }
  if (ctrl) {
    if (is_letter_scan(code))
      kb.push(static_cast<std::uint8_t>(plain_chars[code] - 'a' + 1));
    else if (code == 0x1C)
      kb.push(10);
    else if (code == 0x0E)
      kb.push(127);
    else if (code == 0x0F)
      ext(0x94);
    else if (code == 0x01)
      kb.push(27);
    else if (code == 0x39)
      kb.push(' ');
    return;
  }
  if (code == 0x0F && shift) {
    ext(0x0F);
    return;
  }
  bool caps = (flags & 0x40) && is_letter_scan(code);
  char c = (shift != caps) ? shift_chars[code] : plain_chars[code];
  if (c) kb.push(static_cast<std::uint8_t>(c));
}

}  // namespace machine
