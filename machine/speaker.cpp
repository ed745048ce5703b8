#include "machine/speaker.h"

namespace machine {

void Speaker::write_control(std::uint8_t value) {
  // Channel 2 (bits 6-7 = 10) with any access mode restarts the low/high byte sequence.
  if ((value >> 6) == 2) expect_high_ = false;
}

void Speaker::write_channel2(std::uint8_t value) {
  if (expect_high_)
    divisor_ = static_cast<std::uint16_t>((divisor_ & 0x00FF) | value << 8);
  else
    divisor_ = static_cast<std::uint16_t>((divisor_ & 0xFF00) | value);
  expect_high_ = !expect_high_;
}

std::uint32_t Speaker::frequency_hz() const {
  if (gate_bits_ != 0x03) return 0;
  return pit_hz / divisor();
}

}  // namespace machine
