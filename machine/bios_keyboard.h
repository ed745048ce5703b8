// The BIOS's own keyboard interrupt: set-1 scan codes to the flag bytes of the BIOS data area and
// to the DOS input queue, as the interrupt 9 handler of a PC BIOS with a 101-key keyboard does.
#pragma once

#include <array>
#include <cstdint>

#include "machine/keyboard.h"

namespace machine {

// Offsets in the BIOS data area (segment 0x40).
inline constexpr std::uint16_t bda_kb_flags = 0x17;   // shifts, Ctrl, Alt, lock states
inline constexpr std::uint16_t bda_kb_flags2 = 0x18;  // left Ctrl, left Alt, held locks
inline constexpr std::uint16_t bda_kb_status = 0x96;  // E1, E0 seen, right Ctrl, right Alt, 101 keys

void bios_keyboard_scan(std::uint8_t scan, std::array<std::uint8_t, 256>& bios_data, Keyboard& keyboard);

}  // namespace machine
