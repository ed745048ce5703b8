#include "machine/machine.h"

#include "machine/bios_keyboard.h"
#include "machine/crt.h"
#include "machine/pc.h"
#include "machine/session.h"

namespace machine {

namespace {

// The BIOS's interrupt 9 entry: the one the vector holds until a program hooks it.
void bios_int9() { pc::current().bios_keyboard_interrupt(); }

}  // namespace

Machine::Machine(Host& host, DosFiles& files) : host_(host), dos_process_(files) {
  vectors_[9] = bios_int9;
  bios_data_[bda_kb_status] = 0x10;  // a 101-key keyboard
  bios_data_[bda_video_mode] = 3;
}

std::uint8_t Machine::in(std::uint16_t port) {
  switch (port) {
    case 0x3C7: return 0;  // DAC state: not modelled
    case 0x3C8: return video_.dac().write_index();
    case 0x3C9: return video_.dac().read_data();
    case 0x3DA: {
      // A port read takes about a microsecond. A read that finds the display neither blanked nor
      // in retrace waits for the next retrace instead: a polling loop then costs nothing, and the
      // loop still sees the bits it waits for.
      now_us_ += 1;
      std::uint8_t status = crt::status_at(now_us_);
      if (status == 0) {
        host_.wait_until(*this, crt::next_retrace_us(now_us_));
        status = crt::status_at(now_us_);
      }
      return status;
    }
    case 0x60: return keyboard_.data_port;
    case 0x61: return port61_;
    case 0x42: return 0;
    default: return 0xFF;
  }
}

void Machine::out(std::uint16_t port, std::uint8_t value) {
  switch (port) {
    case 0x3C7: video_.dac().set_read_index(value); break;
    case 0x3C8: video_.dac().set_write_index(value); break;
    case 0x3C9: video_.dac().write_data(value); break;
    case 0x43:
      speaker_.write_control(value);
      speaker_update();
      break;
    case 0x42:
      speaker_.write_channel2(value);
      speaker_update();
      break;
    case 0x61:
      // Bit 7 pulses acknowledge the keyboard; bits 0 and 1 drive the speaker.
      port61_ = value;
      speaker_.set_port61_bits(value);
      speaker_update();
      break;
    case 0x20: break;  // end of interrupt: nothing is pending in this machine
    default: break;
  }
}

void Machine::speaker_update() {
  std::uint32_t hz = speaker_.frequency_hz();
  if (hz == speaker_hz_) return;
  speaker_hz_ = hz;
  host_.speaker_changed(*this, hz);
}

void Machine::set_video_mode(std::uint8_t mode) {
  video_.set_mode(mode);
  bios_data_[bda_video_mode] = video_.mode();
  bios_data_[bda_cursor_col] = bios_data_[bda_cursor_row] = 0;  // cursor home
}

void Machine::set_cursor_shape(std::uint16_t cx) { video_.set_cursor_shape(cx); }

void Machine::load_user_font(const std::uint8_t* bitmaps, std::uint16_t count, std::uint16_t first, std::uint8_t block,
                             std::uint8_t bytes_per_glyph) {
  if (block != 0) return;  // only block 0 is shown in these modes
  video_.font().load(bitmaps, count, first, bytes_per_glyph);
}

std::uint8_t Machine::dos_read_key(bool check_break) {
  for (;;) {
    if (check_break && keyboard_.take_break()) throw ProgramBreak{};
    if (keyboard_.has_byte()) break;
    host_.wait_for_key(*this);
  }
  std::uint8_t byte = keyboard_.pop();
  if (check_break && byte == 0x03) throw ProgramBreak{};
  return byte;
}

std::uint8_t Machine::dos_key_status() {
  host_.key_check(*this);
  if (keyboard_.take_break()) throw ProgramBreak{};
  if (!keyboard_.has_byte()) return 0;
  if (keyboard_.front() == 0x03) {  // DOS checks for Ctrl-C here too, and takes it
    keyboard_.pop();
    throw ProgramBreak{};
  }
  return 0xFF;
}

void Machine::delay_ms(std::uint32_t ms) { host_.wait_until(*this, now_us_ + std::uint64_t{ms} * 1000); }

bool Machine::keyboard_hooked() const { return vectors_[9] != bios_int9; }

void Machine::keyboard_scan(std::uint8_t scan) {
  keyboard_.data_port = scan;
  if (vectors_[9]) vectors_[9]();
}

void Machine::bios_keyboard_interrupt() { bios_keyboard_scan(keyboard_.data_port, bios_data_, keyboard_); }

}  // namespace machine
