// The emulated PC: exactly the devices the programs touch, as plain deterministic state. It does
// no host I/O and reads no host clock: its host moves its clock on, and DOS's files come through
// the door to a disk (dos_files.h) that it is made with.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "machine/dos_files.h"
#include "machine/dos_process.h"
#include "machine/host.h"
#include "machine/keyboard.h"
#include "machine/pc.h"
#include "machine/speaker.h"
#include "machine/video.h"

namespace machine {

// A program's own interrupt handler, as the vector table holds it.
using pc::InterruptHandler;

class Machine {
 public:
  // A machine shown by `host`, whose programs' files are those of `files` (none without one).
  // Both outlive it.
  explicit Machine(Host& host, DosFiles& files = no_dos_files());
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  Video& video() { return video_; }
  const Video& video() const { return video_; }
  Keyboard& keyboard() { return keyboard_; }
  const Keyboard& keyboard() const { return keyboard_; }
  const Speaker& speaker() const { return speaker_; }
  std::array<std::uint8_t, 256>& bios_data() { return bios_data_; }
  const std::array<std::uint8_t, 256>& bios_data() const { return bios_data_; }
  Host& host() { return host_; }
  // The memory and files of the program that runs.
  DosProcess& dos_process() { return dos_process_; }
  const DosProcess& dos_process() const { return dos_process_; }

  // Time, in microseconds since the machine was switched on.
  std::uint64_t now_us() const { return now_us_; }
  // Moves the clock on to t (never back). Hosts call it while they let time pass.
  void advance_to(std::uint64_t t_us) {
    if (t_us > now_us_) now_us_ = t_us;
  }
  // Calendar time in seconds that the clock started at (what the C library's time() reads).
  void set_calendar_base(std::uint32_t seconds) { calendar_base_ = seconds; }
  std::uint32_t calendar_time() const { return calendar_base_ + static_cast<std::uint32_t>(now_us_ / 1000000); }

  // I/O ports: 0x3C7-0x3C9 DAC, 0x3DA CRT status, 0x42/0x43 timer, 0x60/0x61 keyboard and
  // speaker, 0x20 interrupt controller. Others read 0xFF and ignore writes.
  std::uint8_t in(std::uint16_t port);
  void out(std::uint16_t port, std::uint8_t value);

  // Video BIOS, INT 10h.
  void set_video_mode(std::uint8_t mode);   // AH=0
  void set_cursor_shape(std::uint16_t cx);  // AH=1
  void load_user_font(const std::uint8_t* bitmaps, std::uint16_t count, std::uint16_t first, std::uint8_t block,
                      std::uint8_t bytes_per_glyph);  // AX=1100h

  // DOS, INT 21h.
  std::uint8_t dos_read_key(bool check_break);  // AH=8 (with the break check), AH=7 (without)
  std::uint8_t dos_key_status();                // AH=0Bh: 0xFF when a byte waits, else 0
  InterruptHandler get_vector(std::uint8_t n) const { return vectors_[n]; }  // AH=35h
  void set_vector(std::uint8_t n, InterruptHandler h) { vectors_[n] = h; }   // AH=25h
  // Whether vector 9 holds anything but the BIOS's own handler: raw scan codes then go to the
  // program, and nothing reaches the DOS queue unless its handler passes them on.
  bool keyboard_hooked() const;

  // INT 29h and the program's standard output: both go to the host's console.
  void console_output(std::string_view bytes) { host_.console_output(*this, bytes); }

  // The millisecond delay.
  void delay_ms(std::uint32_t ms);

  // The keyboard sends a scan byte: it is latched in port 0x60 and interrupt 9 runs, which is the
  // BIOS's handler unless a program has hooked the vector.
  void keyboard_scan(std::uint8_t scan);

  // What the BIOS's own interrupt 9 handler does with the byte in port 0x60.
  void bios_keyboard_interrupt();

 private:
  void speaker_update();

  Host& host_;
  Video video_;
  Keyboard keyboard_;
  Speaker speaker_;
  DosProcess dos_process_;
  std::array<std::uint8_t, 256> bios_data_{};
  std::array<InterruptHandler, 256> vectors_{};
  std::uint64_t now_us_ = 0;
  std::uint32_t calendar_base_ = 0;
  std::uint8_t port61_ = 0;
  std::uint32_t speaker_hz_ = 0;
};

}  // namespace machine
