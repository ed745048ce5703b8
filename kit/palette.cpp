#include "kit/palette.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "machine/pc.h"

const std::uint8_t colour_registers[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

namespace {

const std::uint16_t dac_read_index = 0x3C7;
const std::uint16_t dac_write_index = 0x3C8;
const std::uint16_t dac_data = 0x3C9;

// Static storage for screen_palette: a union member is neither built nor destroyed on its own, so
// the object exists exactly from the start-up's construction to the exit step's destruction.
union StaticPalette {
  constexpr StaticPalette() : none() {}
  ~StaticPalette() {}
  char none;
  Palette object;
};

constinit StaticPalette screen_palette_storage;

}  // namespace

Palette& screen_palette = screen_palette_storage.object;

namespace {

std::uint8_t entry_register(const Palette& p, std::uint8_t e) {
  if (p.count != 16) return e;
  // The original read past its 16-entry table for later entries; those use their own number.
  return e < 16 ? colour_registers[e] : e;
}

}  // namespace

Palette::Palette(std::uint8_t n) : count(n), entries(static_cast<std::uint8_t*>(pc::mem_alloc(768))) {}

Palette::~Palette() { pc::mem_free(entries); }

void Palette::set_entries(const std::uint8_t* source, std::uint8_t n) {
  if (!entries) return;
  if (n == 0) n = count;
  std::memcpy(entries, source, 3u * n);
}

void Palette::get_entries(std::uint8_t* dest, std::uint8_t n) {
  if (!entries) return;
  if (n == 0) n = count;
  std::memcpy(dest, entries, 3u * n);
}

void Palette::get_register(std::uint8_t reg, std::uint8_t* red, std::uint8_t* green, std::uint8_t* blue) {
  pc::outp(dac_read_index, reg);
  *red = pc::inp(dac_data);
  *green = pc::inp(dac_data);
  *blue = pc::inp(dac_data);
}

void Palette::set_register(std::uint8_t reg, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  pc::outp(dac_write_index, reg);
  pc::outp(dac_data, red);
  pc::outp(dac_data, green);
  pc::outp(dac_data, blue);
}

// Entry numbers are 8-bit, so a range that runs past entry 255 wraps round inside the buffer.
void Palette::read_dac(std::uint8_t first, std::uint8_t n) {
  if (!entries) return;
  if (n == 0) n = count;
  for (std::uint8_t i = 0; i < n; ++i) {
    std::uint8_t e = static_cast<std::uint8_t>(first + i);
    std::uint8_t* rgb = entries + 3 * e;
    pc::outp(dac_read_index, entry_register(*this, e));
    rgb[0] = pc::inp(dac_data);
    rgb[1] = pc::inp(dac_data);
    rgb[2] = pc::inp(dac_data);
  }
}

void Palette::write_dac(std::uint8_t first, std::uint8_t n) {
  if (!entries) return;
  if (n == 0) n = count;
  for (std::uint8_t i = 0; i < n; ++i) {
    std::uint8_t e = static_cast<std::uint8_t>(first + i);
    const std::uint8_t* rgb = entries + 3 * e;
    pc::outp(dac_write_index, entry_register(*this, e));
    pc::outp(dac_data, rgb[0]);
    pc::outp(dac_data, rgb[1]);
    pc::outp(dac_data, rgb[2]);
  }
}

void Palette::load(const char* name) {
  if (!entries) return;
  std::FILE* f = pc::open_file(name);
  if (!f) return;
  int n = std::fgetc(f);
  // 3 * (N + 1) bytes are at most 768: the file always fits the buffer.
  if (n != EOF) {
    std::size_t got =
        std::fread(entries, 1, 3u * (static_cast<unsigned>(n) + 1), f);  // a short file fills what it holds
    (void)got;
  }
  pc::close_file(f);
}

void Palette::save(const char* name, std::uint8_t n) {
  if (!entries) return;
  if (n == 0) n = count;
  std::FILE* f = pc::create_file(name);
  if (!f) return;
  std::fputc(n, f);
  std::fwrite(entries, 1, 3u * (n + 1u), f);
  pc::close_file(f);
}

void Palette::fade(std::uint8_t first, std::uint8_t n, std::uint8_t from, std::uint8_t to, std::uint8_t ms) {
  if (!entries) return;
  if (n == 0) n = count;
  // The scratch area for the scaled colours: 3n bytes, at most 765, so it lives on the stack and
  // cannot fail to be allocated.
  std::uint8_t scaled[768];
  int step = from < to ? 1 : -1;
  for (int level = from;; level += step) {
    for (std::uint8_t i = 0; i < n; ++i) {
      const std::uint8_t* rgb = entries + 3 * static_cast<std::uint8_t>(first + i);
      for (int k = 0; k < 3; ++k)
        scaled[3 * i + k] = static_cast<std::uint8_t>((rgb[k] * level) >> 6);  // past 63 the DAC keeps 6 bits
    }
    pc::delay(ms);
    for (std::uint8_t i = 0; i < n; ++i) {
      pc::outp(dac_write_index, entry_register(*this, static_cast<std::uint8_t>(first + i)));
      pc::outp(dac_data, scaled[3 * i]);
      pc::outp(dac_data, scaled[3 * i + 1]);
      pc::outp(dac_data, scaled[3 * i + 2]);
    }
    if (level == to) break;
  }
}
