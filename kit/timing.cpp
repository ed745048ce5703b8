/*
 * Polls the display status port for the two waits and passes sound, delays and console characters
 * to the pc layer.
 */
#include "kit/keys.h"
#include "machine/pc.h"

void wait_retrace() {
  // Returns at once when a retrace is already under way.
  while (!(pc::inp(0x3DA) & 0x08)) {
  }
}

void wait_blanking() {
  while (!(pc::inp(0x3DA) & 0x01)) {
  }
}

void tone(std::uint16_t hz, std::uint16_t ms) {
  pc::sound(hz);
  pc::delay(ms);
  pc::nosound();
}

void console_write(const char* s) {
  for (; *s; ++s) pc::fast_console_out(static_cast<std::uint8_t>(*s));
}

void console_write_line(const char* s) {
  console_write(s);
  console_write("\r\n");
}
