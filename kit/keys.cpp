/*
 * Reads keys through DOS into the shared key_code and key_extended, and modifier states from the
 * BIOS data area.
 */
#include "kit/keys.h"

#include "machine/pc.h"

std::uint8_t key_code = 0;
std::uint8_t key_extended = 0;

std::uint8_t read_key() {
  key_code = pc::dos_read_key();
  // DOS delivers an extended key as 0 and then its scan code, so the second read must follow at
  // once.
  key_extended = key_code == 0 ? 1 : 0;
  if (key_extended) key_code = pc::dos_read_key();
  return key_code;
}

std::uint8_t key_waiting() { return pc::dos_key_status(); }

std::uint8_t poll_key() {
  if (!key_waiting()) return 0;
  return read_key();
}

std::uint8_t alt_state() {
  // This bit covers either Alt; the next two tell left (1) from right (2), and both held give 3.
  if (!(pc::bios_data(0x17) & 0x08)) return 0;
  std::uint8_t state = 0;
  if (pc::bios_data(0x18) & 0x02) state += 1;
  if (pc::bios_data(0x96) & 0x08) state += 2;
  return state;
}

std::uint8_t ctrl_state() {
  if (!(pc::bios_data(0x17) & 0x04)) return 0;
  std::uint8_t state = 0;
  if (pc::bios_data(0x18) & 0x01) state += 1;
  if (pc::bios_data(0x96) & 0x04) state += 2;
  return state;
}

std::uint8_t shift_state() {
  std::uint8_t state = 0;
  if (pc::bios_data(0x17) & 0x02) state += 1;
  if (pc::bios_data(0x17) & 0x01) state += 2;
  return state;
}
