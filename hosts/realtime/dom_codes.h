// The browser's names for a key's place (KeyboardEvent.code: "KeyA", "Digit1", "Escape", "F1",
// "ArrowLeft", "NumpadEnter", ...) as the HID usages they stand for, so a browser host turns its
// key events into KeyEvents by the same table every host shares.
#pragma once

#include <cstdint>
#include <string_view>

namespace hosts::realtime {

// The HID usage (hid_usage.h) a KeyboardEvent.code names; 0 for a name this keyboard lacks.
std::uint16_t hid_usage_of_code(std::string_view code);

}  // namespace hosts::realtime
