/*
 * Translates browser key names into HID usages by searching one constant table. Several names may
 * share a usage, as MetaLeft and OSLeft do, so the mapping cannot be reversed to a single name.
 * The result fits KeyEvent's usage field, and RealtimeHost::type_at_key_waits queues its keys
 * through this lookup, leaving out names that yield 0.
 */
#include "hosts/realtime/dom_codes.h"

#include "hosts/realtime/hid_usage.h"

namespace hosts::realtime {

namespace {

// One row of the table. The name is a view, not a copy, so it must refer to storage that outlives
// the table; the string literals used here last for the whole run.
struct Code {
  std::string_view name;
  // Same width as KeyEvent::usage, so no narrowing happens on the way to KeyInput. Enter and
  // NumpadEnter carry different usages, and this matters there: only key_return with Alt toggles
  // full screen, while the keypad's Enter is sent on to the machine.
  std::uint16_t usage;
};

// "Backslash" is also the key beside Enter on a 102-key
// keyboard, which the browser names so; "OSLeft" and "OSRight" are older names of the Meta keys.
constexpr Code codes[] = {
    {"AltLeft", hid::key_lalt},
    {"AltRight", hid::key_ralt},
    {"ArrowDown", hid::key_down},
    {"ArrowLeft", hid::key_left},
    {"ArrowRight", hid::key_right},
    {"ArrowUp", hid::key_up},
    {"Backquote", hid::key_grave},
    {"Backslash", hid::key_backslash},
    {"Backspace", hid::key_backspace},
    {"BracketLeft", hid::key_leftbracket},
    {"BracketRight", hid::key_rightbracket},
    {"CapsLock", hid::key_capslock},
    {"Comma", hid::key_comma},
    {"ContextMenu", hid::key_application},
    {"ControlLeft", hid::key_lctrl},
    {"ControlRight", hid::key_rctrl},
    {"Delete", hid::key_delete},
    {"Digit0", hid::key_0},
    {"Digit1", hid::key_1},
    {"Digit2", hid::key_2},
    {"Digit3", hid::key_3},
    {"Digit4", hid::key_4},
    {"Digit5", hid::key_5},
    {"Digit6", hid::key_6},
    {"Digit7", hid::key_7},
    {"Digit8", hid::key_8},
    {"Digit9", hid::key_9},
    {"End", hid::key_end},
    {"Enter", hid::key_return},
    {"Equal", hid::key_equals},
    {"Escape", hid::key_escape},
    {"F1", hid::key_f1},
    {"F10", hid::key_f10},
    {"F11", hid::key_f11},
    {"F12", hid::key_f12},
    {"F2", hid::key_f2},
    {"F3", hid::key_f3},
    {"F4", hid::key_f4},
    {"F5", hid::key_f5},
    {"F6", hid::key_f6},
    {"F7", hid::key_f7},
    {"F8", hid::key_f8},
    {"F9", hid::key_f9},
    {"Home", hid::key_home},
    {"Insert", hid::key_insert},
    {"IntlBackslash", hid::key_nonusbackslash},
    {"KeyA", hid::key_a},
    {"KeyB", hid::key_b},
    {"KeyC", hid::key_c},
    {"KeyD", hid::key_d},
    {"KeyE", hid::key_e},
    {"KeyF", hid::key_f},
    {"KeyG", hid::key_g},
    {"KeyH", hid::key_h},
    {"KeyI", hid::key_i},
    {"KeyJ", hid::key_j},
    {"KeyK", hid::key_k},
    {"KeyL", hid::key_l},
    {"KeyM", hid::key_m},
    {"KeyN", hid::key_n},
    {"KeyO", hid::key_o},
    {"KeyP", hid::key_p},
    {"KeyQ", hid::key_q},
    {"KeyR", hid::key_r},
    {"KeyS", hid::key_s},
    {"KeyT", hid::key_t},
    {"KeyU", hid::key_u},
    {"KeyV", hid::key_v},
    {"KeyW", hid::key_w},
    {"KeyX", hid::key_x},
    {"KeyY", hid::key_y},
    {"KeyZ", hid::key_z},
    {"MetaLeft", hid::key_lgui},
    {"MetaRight", hid::key_rgui},
    {"Minus", hid::key_minus},
    {"NumLock", hid::key_numlock},
    {"Numpad0", hid::key_kp_0},
    {"Numpad1", hid::key_kp_1},
    {"Numpad2", hid::key_kp_2},
    {"Numpad3", hid::key_kp_3},
    {"Numpad4", hid::key_kp_4},
    {"Numpad5", hid::key_kp_5},
    {"Numpad6", hid::key_kp_6},
    {"Numpad7", hid::key_kp_7},
    {"Numpad8", hid::key_kp_8},
    {"Numpad9", hid::key_kp_9},
    {"NumpadAdd", hid::key_kp_plus},
    {"NumpadDecimal", hid::key_kp_period},
    {"NumpadDivide", hid::key_kp_divide},
    {"NumpadEnter", hid::key_kp_enter},
    {"NumpadMultiply", hid::key_kp_multiply},
    {"NumpadSubtract", hid::key_kp_minus},
    {"PageDown", hid::key_pagedown},
    {"PageUp", hid::key_pageup},
    {"Pause", hid::key_pause},
    {"Period", hid::key_period},
    {"PrintScreen", hid::key_printscreen},
    {"Quote", hid::key_apostrophe},
    {"ScrollLock", hid::key_scrolllock},
    {"Semicolon", hid::key_semicolon},
    {"ShiftLeft", hid::key_lshift},
    {"ShiftRight", hid::key_rshift},
    {"Slash", hid::key_slash},
    {"Space", hid::key_space},
    {"Tab", hid::key_tab},
    {"OSLeft", hid::key_lgui},
    {"OSRight", hid::key_rgui},
};

}  // namespace

// The match is exact and case-sensitive: "KeyA" gives hid::key_a, while "keya", "A" or an empty
// name gives 0. Callers must test for 0 before building a KeyEvent from the result.
std::uint16_t hid_usage_of_code(std::string_view code) {
  // A linear scan needs no order among the rows. A binary search would, and the table is not fully
  // sorted: OSLeft and OSRight come after Tab. Were a name entered twice, the first row would win.
  for (const Code& c : codes)
    if (c.name == code) return c.usage;
  return 0;
}

}  // namespace hosts::realtime
