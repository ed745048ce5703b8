// The VGA DAC: 256 colour registers of 6-bit red, green and blue, reached through ports 0x3C7
// (read index), 0x3C8 (write index) and 0x3C9 (data). Each data transfer moves one component, in
// the order red, green, blue; after the third the index steps on by one. Only the low 6 bits of a
// written value are kept.
#pragma once

#include <array>
#include <cstdint>

namespace machine {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

class Dac {
 public:
  void set_write_index(std::uint8_t index);
  void set_read_index(std::uint8_t index);
  void write_data(std::uint8_t value);
  std::uint8_t read_data();
  std::uint8_t write_index() const { return write_index_; }

  // The 64 EGA colours of mode 3 in registers 0-63; 64-255 keep what they hold.
  void load_default();

  const Rgb& reg(std::uint8_t index) const { return regs_[index]; }
  void set_reg(std::uint8_t index, Rgb rgb);
  const std::array<Rgb, 256>& regs() const { return regs_; }

  // Steps on every change, so a host can tell cheaply that colours moved.
  std::uint32_t generation() const { return generation_; }

 private:
  std::array<Rgb, 256> regs_{};
  std::uint8_t write_index_ = 0;
  std::uint8_t read_index_ = 0;
  std::uint8_t write_step_ = 0;  // 0 red, 1 green, 2 blue
  std::uint8_t read_step_ = 0;
  std::uint8_t latch_[3] = {0, 0, 0};
  std::uint32_t generation_ = 0;
};

// The 8-bit intensity a 6-bit component shows at: round(v * 255 / 63), the one rule for every
// picture of the DAC's colours.
constexpr std::uint8_t dac_to_8bit(std::uint8_t v) { return static_cast<std::uint8_t>(((v & 0x3F) * 255 + 31) / 63); }

// The default colour of a register 0-63 after a mode 3 set: index bits 0-5 are blue, green, red
// at 0x2A and then blue, green, red at 0x15.
Rgb ega_colour(std::uint8_t index);

}  // namespace machine
