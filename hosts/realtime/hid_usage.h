// Keys by their place on the keyboard, as the USB HID keyboard page numbers them (usage page 7).
// A key's usage says where it is, whatever the host's layout makes of it: SDL's scancodes are these
// numbers, and the browser's KeyboardEvent.code names them (dom_codes.h).
#pragma once

#include <cstdint>

namespace hosts::hid {

// The letters run without a gap in alphabetical order, so a letter's usage is 0x04 plus its
// distance from A: M is 12 places on, 0x04 + 12 = 0x10. The names are the US layout's, while the
// number stays with the place: on a French layout the key at key_a types Q. Numbering starts above
// 0, which leaves 0 free to mean no key.
inline constexpr std::uint16_t key_a = 0x04;
inline constexpr std::uint16_t key_b = 0x05;
inline constexpr std::uint16_t key_c = 0x06;
inline constexpr std::uint16_t key_d = 0x07;
inline constexpr std::uint16_t key_e = 0x08;
inline constexpr std::uint16_t key_f = 0x09;
inline constexpr std::uint16_t key_g = 0x0A;
inline constexpr std::uint16_t key_h = 0x0B;
inline constexpr std::uint16_t key_i = 0x0C;
inline constexpr std::uint16_t key_j = 0x0D;
inline constexpr std::uint16_t key_k = 0x0E;
inline constexpr std::uint16_t key_l = 0x0F;
inline constexpr std::uint16_t key_m = 0x10;
inline constexpr std::uint16_t key_n = 0x11;
inline constexpr std::uint16_t key_o = 0x12;
inline constexpr std::uint16_t key_p = 0x13;
inline constexpr std::uint16_t key_q = 0x14;
inline constexpr std::uint16_t key_r = 0x15;
inline constexpr std::uint16_t key_s = 0x16;
inline constexpr std::uint16_t key_t = 0x17;
inline constexpr std::uint16_t key_u = 0x18;
inline constexpr std::uint16_t key_v = 0x19;
inline constexpr std::uint16_t key_w = 0x1A;
inline constexpr std::uint16_t key_x = 0x1B;
inline constexpr std::uint16_t key_y = 0x1C;
inline constexpr std::uint16_t key_z = 0x1D;
// The digit row is numbered as it lies, 1 to 9 and then 0. A digit from 1 to 9 is 0x1E + digit -
// 1, so 7 is 0x24, but 0 comes last at 0x27 and needs its own case.
inline constexpr std::uint16_t key_1 = 0x1E;
inline constexpr std::uint16_t key_2 = 0x1F;
inline constexpr std::uint16_t key_3 = 0x20;
inline constexpr std::uint16_t key_4 = 0x21;
inline constexpr std::uint16_t key_5 = 0x22;
inline constexpr std::uint16_t key_6 = 0x23;
inline constexpr std::uint16_t key_7 = 0x24;
inline constexpr std::uint16_t key_8 = 0x25;
inline constexpr std::uint16_t key_9 = 0x26;
inline constexpr std::uint16_t key_0 = 0x27;
// The main Enter key only; the keypad's is key_kp_enter. KeyInput tests for this one when it looks
// for Alt+Enter, so Alt with the keypad's Enter goes to the machine as keys.
inline constexpr std::uint16_t key_return = 0x28;
inline constexpr std::uint16_t key_escape = 0x29;
inline constexpr std::uint16_t key_backspace = 0x2A;
inline constexpr std::uint16_t key_tab = 0x2B;
inline constexpr std::uint16_t key_space = 0x2C;
inline constexpr std::uint16_t key_minus = 0x2D;
inline constexpr std::uint16_t key_equals = 0x2E;
inline constexpr std::uint16_t key_leftbracket = 0x2F;
inline constexpr std::uint16_t key_rightbracket = 0x30;
// This key and key_nonushash have separate usages but share set-1 code 0x2B, so the machine cannot
// tell them apart.
inline constexpr std::uint16_t key_backslash = 0x31;
inline constexpr std::uint16_t key_nonushash = 0x32;
inline constexpr std::uint16_t key_semicolon = 0x33;
inline constexpr std::uint16_t key_apostrophe = 0x34;
inline constexpr std::uint16_t key_grave = 0x35;
inline constexpr std::uint16_t key_comma = 0x36;
inline constexpr std::uint16_t key_period = 0x37;
inline constexpr std::uint16_t key_slash = 0x38;
inline constexpr std::uint16_t key_capslock = 0x39;
// F1 to F12 are consecutive here, so F10 is 0x3A + 9 = 0x43. Their set-1 codes are not: those jump
// from 0x44 for F10 to 0x57 for F11, which is why the translation goes through a table and not an
// offset.
inline constexpr std::uint16_t key_f1 = 0x3A;
inline constexpr std::uint16_t key_f2 = 0x3B;
inline constexpr std::uint16_t key_f3 = 0x3C;
inline constexpr std::uint16_t key_f4 = 0x3D;
inline constexpr std::uint16_t key_f5 = 0x3E;
inline constexpr std::uint16_t key_f6 = 0x3F;
inline constexpr std::uint16_t key_f7 = 0x40;
inline constexpr std::uint16_t key_f8 = 0x41;
inline constexpr std::uint16_t key_f9 = 0x42;
inline constexpr std::uint16_t key_f10 = 0x43;
inline constexpr std::uint16_t key_f11 = 0x44;
inline constexpr std::uint16_t key_f12 = 0x45;
inline constexpr std::uint16_t key_printscreen = 0x46;
inline constexpr std::uint16_t key_scrolllock = 0x47;
// KeyInput handles this key before any table lookup, since it reaches the machine only as
// Ctrl+Break.
inline constexpr std::uint16_t key_pause = 0x48;
// The cursor block has usages of its own, apart from the keypad keys with the same functions. In
// set 1 the two differ only by an E0 prefix: Insert and keypad 0 are both 0x52.
inline constexpr std::uint16_t key_insert = 0x49;
inline constexpr std::uint16_t key_home = 0x4A;
inline constexpr std::uint16_t key_pageup = 0x4B;
inline constexpr std::uint16_t key_delete = 0x4C;
inline constexpr std::uint16_t key_end = 0x4D;
inline constexpr std::uint16_t key_pagedown = 0x4E;
// The arrows are numbered right, left, down, up, an order that matches neither their layout nor
// their set-1 codes.
inline constexpr std::uint16_t key_right = 0x4F;
inline constexpr std::uint16_t key_left = 0x50;
inline constexpr std::uint16_t key_down = 0x51;
inline constexpr std::uint16_t key_up = 0x52;
inline constexpr std::uint16_t key_numlock = 0x53;
inline constexpr std::uint16_t key_kp_divide = 0x54;
inline constexpr std::uint16_t key_kp_multiply = 0x55;
inline constexpr std::uint16_t key_kp_minus = 0x56;
inline constexpr std::uint16_t key_kp_plus = 0x57;
inline constexpr std::uint16_t key_kp_enter = 0x58;
// As in the digit row, 1 to 9 come first and 0 last: keypad 5 is 0x59 + 4 = 0x5D, and keypad 0 is
// 0x62.
inline constexpr std::uint16_t key_kp_1 = 0x59;
inline constexpr std::uint16_t key_kp_2 = 0x5A;
inline constexpr std::uint16_t key_kp_3 = 0x5B;
inline constexpr std::uint16_t key_kp_4 = 0x5C;
inline constexpr std::uint16_t key_kp_5 = 0x5D;
inline constexpr std::uint16_t key_kp_6 = 0x5E;
inline constexpr std::uint16_t key_kp_7 = 0x5F;
inline constexpr std::uint16_t key_kp_8 = 0x60;
inline constexpr std::uint16_t key_kp_9 = 0x61;
inline constexpr std::uint16_t key_kp_0 = 0x62;
inline constexpr std::uint16_t key_kp_period = 0x63;
inline constexpr std::uint16_t key_nonusbackslash = 0x64;
inline constexpr std::uint16_t key_application = 0x65;
// The modifiers stand far above the other keys, so an array indexed by usage has unused slots
// between 0x65 and 0xE0. The four left keys come first and the right ones follow in the same
// order, so a right key is its left one plus 4: left Shift 0xE1, right Shift 0xE5.
inline constexpr std::uint16_t key_lctrl = 0xE0;
inline constexpr std::uint16_t key_lshift = 0xE1;
inline constexpr std::uint16_t key_lalt = 0xE2;
inline constexpr std::uint16_t key_lgui = 0xE3;
inline constexpr std::uint16_t key_rctrl = 0xE4;
inline constexpr std::uint16_t key_rshift = 0xE5;
inline constexpr std::uint16_t key_ralt = 0xE6;
inline constexpr std::uint16_t key_rgui = 0xE7;
// One past the highest usage a keyboard sends (right GUI is 0xE7).
inline constexpr std::uint16_t usage_count = 0xE8;

}  // namespace hosts::hid
