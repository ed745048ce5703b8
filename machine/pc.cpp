/*
 * Carries each pc:: call to the machine that the live Session has put in place. The constructor
 * stores a pointer to it, current() hands it out, and the destructor ends the DOS process and
 * clears it, so a call is valid only while a Session lives. Most functions pass straight through;
 * sound() and nosound() instead work the timer and speaker by port writes.
 */
#include "machine/pc.h"

#include <cassert>
#include <cstring>

#include "machine/machine.h"
#include "machine/session.h"

namespace pc {

namespace {
// The one current machine: the programs are written against the PC as a single global thing.
machine::Machine* the_machine = nullptr;
}  // namespace

machine::Machine& current() {
  assert(the_machine && "no pc::Session in place");
  return *the_machine;
}

// Only the address is kept, so the machine must outlive the session, whose destructor still uses
// it.
Session::Session(machine::Machine& m) {
  assert(!the_machine && "pc::Session does not nest");
  the_machine = &m;
}

// The run is over: DOS ends the program's process.
Session::~Session() {
  the_machine->dos_process().end();
  the_machine = nullptr;
}

std::uint8_t* text_memory() { return current().video().text_memory(); }
std::uint8_t* frame_buffer() { return current().video().frame_buffer(); }
// The mask wraps the offset within 256 bytes: 0x117 reads the same byte as 0x17.
std::uint8_t bios_data(std::uint16_t offset) { return current().bios_data()[offset & 0xFF]; }
void set_bios_data(std::uint16_t offset, std::uint8_t value) { current().bios_data()[offset & 0xFF] = value; }

std::uint8_t inp(std::uint16_t port) { return current().in(port); }
void outp(std::uint16_t port, std::uint8_t value) { current().out(port, value); }

void set_video_mode(std::uint8_t mode) { current().set_video_mode(mode); }
void set_cursor_shape(std::uint16_t cx) { current().set_cursor_shape(cx); }
void load_user_font(const std::uint8_t* bitmaps, std::uint16_t count, std::uint16_t first, std::uint8_t block,
                    std::uint8_t bytes_per_glyph) {
  current().load_user_font(bitmaps, count, first, block, bytes_per_glyph);
}

std::uint8_t dos_read_key() { return current().dos_read_key(true); }
std::uint8_t dos_read_key_nobrk() { return current().dos_read_key(false); }
std::uint8_t dos_key_status() { return current().dos_key_status(); }
InterruptHandler get_vector(std::uint8_t n) { return current().get_vector(n); }
void set_vector(std::uint8_t n, InterruptHandler h) { current().set_vector(n, h); }

void fast_console_out(std::uint8_t ch) {
  char c = static_cast<char>(ch);
  current().console_output(std::string_view(&c, 1));
}
void write_stdout(const char* text) { current().console_output(std::string_view(text, std::strlen(text))); }

// Blocks and files belong to the process that ~Session ends, so they must be released through
// these functions too.
void* mem_alloc(std::size_t bytes) { return current().dos_process().allocate(bytes); }
void mem_free(void* block) { current().dos_process().free(block); }
std::FILE* open_file(const char* name) { return current().dos_process().open(name); }
std::FILE* create_file(const char* name) { return current().dos_process().create(name); }
void close_file(std::FILE* file) { current().dos_process().close(file); }

void delay(std::uint16_t ms) { current().delay_ms(ms); }
std::uint32_t calendar_time() { return current().calendar_time(); }

// The runtime library's sound routine divides this by the frequency: one less than the timer's
// input clock (machine::pit_hz), as it was written.
constexpr std::uint32_t sound_divisor_base = 1193181;

void sound(std::uint16_t hz) {
  if (hz <= 18) return;  // the divisor would not fit 16 bits
  // 530 Hz gives 2251, or 0x08CB, sent as 0xCB and then 0x08; 19 Hz gives 62799, which still fits.
  std::uint16_t divisor = static_cast<std::uint16_t>(sound_divisor_base / hz);
  // Restarts the low/high sequence, so the next byte on port 0x42 is taken as the low one.
  outp(0x43, 0xB6);
  outp(0x42, static_cast<std::uint8_t>(divisor & 0xFF));
  outp(0x42, static_cast<std::uint8_t>(divisor >> 8));
  // Sets the gate and data bits last, once the divisor is complete, and keeps the port's other
  // bits.
  outp(0x61, static_cast<std::uint8_t>(inp(0x61) | 0x03));
}

void nosound() { outp(0x61, static_cast<std::uint8_t>(inp(0x61) & ~0x03)); }

}  // namespace pc
