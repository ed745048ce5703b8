// Timer channel 2 and the speaker bits of port 0x61. Port 0x43 selects channel 2 with 0xB6
// (low byte then high byte, square wave); port 0x42 then takes the divisor, low byte first, 0
// meaning 65536. The speaker sounds pit_hz / divisor Hz only while bits 0 (gate) and 1 (data) of
// port 0x61 are both set.
#pragma once

#include <cstdint>

namespace machine {

// The timer's input clock.
inline constexpr std::uint32_t pit_hz = 1193182;

class Speaker {
 public:
  void write_control(std::uint8_t value);
  void write_channel2(std::uint8_t value);
  void set_port61_bits(std::uint8_t value) { gate_bits_ = value & 0x03; }

  // 0 when silent.
  std::uint32_t frequency_hz() const;
  std::uint32_t divisor() const { return divisor_ == 0 ? 65536u : divisor_; }

 private:
  std::uint16_t divisor_ = 0;
  bool expect_high_ = false;
  std::uint8_t gate_bits_ = 0;
};

}  // namespace machine
