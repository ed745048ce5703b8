// What a program writes to show something, for the tests of the pictures of it: a cell of text
// memory, a DAC register through its ports. On the current PC (pc.h).
#pragma once

#include <cstdint>

#include "machine/pc.h"

namespace test {

// Character and attribute of text cell (col, row).
inline void put_cell(int col, int row, std::uint8_t code, std::uint8_t attr) {
  pc::text_memory()[row * 160 + col * 2] = code;
  pc::text_memory()[row * 160 + col * 2 + 1] = attr;
}

// DAC register `reg` set to 6-bit red, green and blue, as a program sets it: the write index,
// then the three components.
inline void set_dac(std::uint8_t reg, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  pc::outp(0x3C8, reg);
  pc::outp(0x3C9, r);
  pc::outp(0x3C9, g);
  pc::outp(0x3C9, b);
}

}  // namespace test
