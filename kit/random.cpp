/*
 * Steps one shared 32-bit state by multiply and add, modulo 2^32, so the seed alone fixes the
 * sequence.
 */
#include "kit/keys.h"
#include "machine/pc.h"

namespace {
std::uint32_t random_state = 1;
}

void set_random_seed(std::uint16_t seed) { random_state = seed; }

std::int16_t next_random() {
  random_state = random_state * 1103515245u + 12345u;
  return static_cast<std::int16_t>((random_state >> 16) & 0x7FFF);
}

void seed_random() { set_random_seed(static_cast<std::uint16_t>(pc::calendar_time() & 0xFFFF)); }

std::int16_t random_below(std::int16_t n) {
  std::int32_t r = next_random();
  // With n 6, an r of 16384 gives 98304 / 32768 = 3.
  return static_cast<std::int16_t>(r * n / 32768);
}
