// Every user-font load (INT 10h AX=1100h) the code under test makes, in order, with how much
// console output had been written when it came. The loads still reach the machine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <vector>

namespace test {

struct FontLoad {
  const std::uint8_t* bitmaps;
  std::uint16_t count;
  std::uint16_t first;
  std::uint8_t block;
  std::uint8_t bytes_per_glyph;
  std::size_t console_bytes;  // of the headless host's console() at the time of the load
  friend bool operator==(const FontLoad&, const FontLoad&) = default;
  friend void PrintTo(const FontLoad& l, std::ostream* os) {
    *os << "{count " << l.count << ", first 0x" << std::hex << l.first << std::dec << ", block " << int{l.block} << ", "
        << int{l.bytes_per_glyph} << " bytes a glyph, bitmaps " << static_cast<const void*>(l.bitmaps) << ", after "
        << l.console_bytes << " console bytes}";
  }
};

// The loads since the last clear; tests clear it when they start.
std::vector<FontLoad>& font_loads();

}  // namespace test
