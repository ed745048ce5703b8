/*
 * Keeps the colour registers behind an index and data interface. Written components gather in a
 * latch and reach the registers through set_reg, which steps the generation only when a colour
 * really differs. Reading and writing have separate indexes and steps, so neither moves the other.
 */
#include "machine/dac.h"

namespace machine {

Rgb ega_colour(std::uint8_t index) {
  auto component = [index](int primary_bit, int secondary_bit) {
    // Index 20 has bits 2 and 4 set: red 0x2A, green 0x15, blue 0.
    return static_cast<std::uint8_t>(((index >> primary_bit) & 1) * 0x2A + ((index >> secondary_bit) & 1) * 0x15);
  };
  return Rgb{component(2, 5), component(1, 4), component(0, 3)};
}

void Dac::set_write_index(std::uint8_t index) {
  write_index_ = index;
  write_step_ = 0;
}

void Dac::set_read_index(std::uint8_t index) {
  read_index_ = index;
  read_step_ = 0;
}

void Dac::write_data(std::uint8_t value) {
  latch_[write_step_] = static_cast<std::uint8_t>(value & 0x3F);
  if (++write_step_ == 3) {
    // The register changes only with the third component; setting the write index earlier abandons
    // a partial colour.
    set_reg(write_index_, Rgb{latch_[0], latch_[1], latch_[2]});
    write_step_ = 0;
    ++write_index_;  // wraps from 255 to 0 as the hardware's 8-bit index does
  }
}

std::uint8_t Dac::read_data() {
  const Rgb& c = regs_[read_index_];
  std::uint8_t value = read_step_ == 0 ? c.r : read_step_ == 1 ? c.g : c.b;
  if (++read_step_ == 3) {
    read_step_ = 0;
    ++read_index_;
  }
  return value;
}

void Dac::set_reg(std::uint8_t index, Rgb rgb) {
  rgb.r &= 0x3F;
  rgb.g &= 0x3F;
  rgb.b &= 0x3F;
  if (regs_[index] == rgb) return;
  regs_[index] = rgb;
  ++generation_;
}

void Dac::load_default() {
  for (int i = 0; i < 64; ++i) set_reg(static_cast<std::uint8_t>(i), ega_colour(static_cast<std::uint8_t>(i)));
  write_step_ = read_step_ = 0;
}

}  // namespace machine
