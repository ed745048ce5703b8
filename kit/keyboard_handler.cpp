/*
 * Tracks which keys are held by answering interrupt 9 itself, from hook_keyboard's install until
 * its removal.
 */
#include <cstring>

#include "kit/keys.h"
#include "machine/pc.h"

std::uint8_t key_down[127];

namespace {
pc::InterruptHandler saved_keyboard_vector = nullptr;
}

void keyboard_handler() {
  pc::enable_interrupts();
  std::uint8_t scan = pc::inp(0x60);
  std::uint8_t code = scan & 0x7F;
  // Bit 7 marks a release. Slots start at scan code 1, so code 30 is key_down[29]; code 0 has no
  // slot.
  if (code != 0) key_down[code - 1] = (scan & 0x80) ? 0 : 1;
  // Acknowledge the keyboard: pulse bit 7 of port 0x61.
  std::uint8_t control = pc::inp(0x61);
  pc::outp(0x61, static_cast<std::uint8_t>(control | 0x80));
  pc::outp(0x61, control);
  pc::disable_interrupts();
  pc::outp(0x20, 0x20);  // end of interrupt
}

void hook_keyboard(std::uint8_t install) {
  if (install) {
    std::memset(key_down, 0, sizeof key_down);
    saved_keyboard_vector = pc::get_vector(9);
    pc::set_vector(9, keyboard_handler);
  } else {
    // Needs an earlier install, which fills the saved vector.
    pc::set_vector(9, saved_keyboard_vector);
    pc::set_bios_data(0x17, 0);
  }
}
