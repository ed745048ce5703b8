// Palettes: sets of DAC colours moved between memory, the DAC and palette files, single DAC
// registers, and fades of a range of colours between two brightness levels.
//
// A palette file is a byte N followed by N + 1 entries of red, green and blue (one byte each, 0-63):
// a 16-entry palette saves as 16 and 17 triples, 52 bytes.
#pragma once

#include <cstdint>

#include "kit/dos_memory.h"

// The DAC register that shows text colour i, as the attribute controller of mode 3 maps it.
extern const std::uint8_t colour_registers[16];

// Kit object: built with `new (std::nothrow) Palette(n)` (none when that fails), destroyed with
// `delete`; one in storage of its own is built there and destroyed with an explicit destructor call.
class Palette : public InDosMemory {
 public:
  // The buffer's contents are undefined. When it cannot be allocated `entries` stays null and the
  // operations that would use it do nothing (the original left this case open).
  explicit Palette(std::uint8_t count);
  ~Palette();
  Palette(const Palette&) = delete;
  Palette& operator=(const Palette&) = delete;

  // In every operation that takes n, an n of 0 stands for `count`. With `count` 16, entry i is
  // text colour i and goes to DAC register colour_registers[i]; otherwise entry e goes to register e.
  void set_entries(const std::uint8_t* source, std::uint8_t n);  // 3n bytes to the buffer's start
  void get_entries(std::uint8_t* dest, std::uint8_t n);          // the buffer's first 3n bytes out
  // One DAC register, read or written; the object is not touched.
  void get_register(std::uint8_t reg, std::uint8_t* red, std::uint8_t* green, std::uint8_t* blue);
  void set_register(std::uint8_t reg, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
  // Entries first .. first+n-1 from / to their DAC registers.
  void read_dac(std::uint8_t first, std::uint8_t n);
  void write_dac(std::uint8_t first, std::uint8_t n);
  // A palette file into the buffer from its start (`count` stays); a file that will not open
  // changes nothing, a short one fills as many bytes as it holds.
  void load(const char* name);
  // The byte n, then the buffer's first n + 1 entries.
  void save(const char* name, std::uint8_t n);
  // Entries first .. first+n-1 shown on the DAC at each level from `from` to `to` in turn (64 the
  // stored colours, 0 black), waiting ms milliseconds before each step.
  void fade(std::uint8_t first, std::uint8_t n, std::uint8_t from, std::uint8_t to, std::uint8_t ms);

  std::uint8_t count;
  std::uint8_t* entries;  // 768 bytes: 256 entries of red, green, blue, whatever `count` is
};

// The 16 text colours. Its storage is static; the program's start-up builds the object in it
// before the Polish glyphs are loaded and its exit step destroys it after main (see run_viewer).
extern Palette& screen_palette;
