#include "kit/pictures.h"

#include <cstring>

#include "machine/pc.h"

namespace {

const std::uint16_t dac_write_index = 0x3C8;
const std::uint16_t dac_data = 0x3C9;

const std::uint16_t screen_width = 320;
const std::uint16_t screen_height = 200;
const std::uint16_t screen_bytes = 64000;

// What fread gave; a picture whose file would not open reads nothing.
std::size_t read_bytes(std::FILE* f, void* buffer, std::size_t n) {
  if (!f || n == 0) return 0;
  return std::fread(buffer, 1, n, f);
}

void seek(std::FILE* f, long offset, int whence) {
  if (f) std::fseek(f, offset, whence);
}

std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

std::uint32_t le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// The first n pixels of the line to the frame buffer at a 16-bit offset, as one block copy. The
// offset is the original's, within segment 0xA000: a row that passes the segment's last byte goes
// on at its first, as the 16-bit copy did.
void copy_row(const std::uint8_t* line, std::uint16_t offset, std::size_t n) {
  std::uint8_t* frame = pc::frame_buffer();
  std::size_t room = 0x10000u - offset;
  if (n <= room) {
    std::memcpy(frame + offset, line, n);
  } else {
    std::memcpy(frame + offset, line, room);
    std::memcpy(frame, line + room, n - room);
  }
}

std::uint16_t row_offset(std::uint16_t origin, std::uint16_t r) {
  return static_cast<std::uint16_t>(origin + r * screen_width);
}

}  // namespace

// The original's fields held whatever its storage held until read; here what no file gives is 0.
Picture::Picture(const char* name) {
  status = header5 = packing = header7 = 0;
  std::memset(magic, 0, sizeof magic);
  std::memset(palette, 0, sizeof palette);
  std::memset(scaled, 0, sizeof scaled);
  std::memset(line, 0, sizeof line);
  size = 0;
  width = height = origin = 0;
  handle = pc::open_file(name);
  read_bytes(handle, magic, 4);
  read_bytes(handle, &status, 1);
  read_bytes(handle, &header5, 1);
  read_bytes(handle, &packing, 1);
  read_bytes(handle, &header7, 1);
  if (!handle || std::memcmp(magic, "Gfx", 4) != 0) status = 0;
}

Picture::~Picture() { pc::close_file(handle); }

void Picture::show(std::uint8_t n) {
  seek(handle, 8, SEEK_SET);
  for (std::uint8_t k = 1; k < n; ++k) {
    std::uint8_t field[4];
    // The original kept seeking by a stale size once the file had ended; past the end nothing is left to skip.
    if (read_bytes(handle, field, 4) < 4) break;
    size = le32(field);
    seek(handle, static_cast<long>(size), SEEK_CUR);
  }
  draw_image();
}

void Picture::draw_image() {
  std::uint8_t fields[8];
  bool there = read_bytes(handle, fields, 8) == 8;
  if (there) {
    size = le32(fields);
    width = le16(fields + 4);
    height = le16(fields + 6);
    read_bytes(handle, palette, 768);  // a short palette fills what the file holds
  }
  // Cleared from the last byte down in the original; the order shows nowhere.
  std::memset(pc::frame_buffer(), 0, screen_bytes);
  // The original drew stale rows when no record was there (an image number past the last); the screen stays clear.
  if (!there) return;
  origin = static_cast<std::uint16_t>((100 - height / 2) * screen_width + 160 - width / 2);
  if (packing == 0)
    draw_raw();
  else if (packing == 1)
    draw_packed();
}

void Picture::draw_raw() {
  width = static_cast<std::uint16_t>(width + 1);
  // The original read rows over 800 pixels past the end of line; a row is drawn up to 320 pixels, the rest skipped.
  std::uint16_t drawn = width < screen_width ? width : screen_width;
  // The original drew rows past 200 over the top through wrapping offsets; the drawing ends at the last row.
  for (std::uint16_t r = 0; r < height && r < screen_height; ++r) {
    std::size_t got = read_bytes(handle, line, drawn);
    copy_row(line, row_offset(origin, r), got);
    // The file ended inside the image: what it held is drawn, and the drawing ends.
    if (got < drawn) return;
    if (width > drawn) seek(handle, width - drawn, SEEK_CUR);
  }
}

void Picture::draw_packed() {
  width = static_cast<std::uint16_t>(width + 1);
  // The 8-bit position never reaches a width over 255, so the original looped for ever; such an image draws nothing.
  if (width > 255) return;
  // As in draw_raw, the drawing ends at row 200.
  for (std::uint16_t r = 0; r < height && r < screen_height; ++r) {
    std::uint8_t p = 0;
    std::size_t decoded = 0;  // pixels of the row that the runs have given so far
    while (p < width) {
      // p is below 255 and a run at most 127 long, so a run stays inside the 800-byte line.
      std::uint8_t c = 0, v = 0;
      std::size_t got = 0;
      bool whole = read_bytes(handle, &c, 1) == 1;
      std::uint8_t count = static_cast<std::uint8_t>(c & 0x7F);
      if (whole && (c & 0x80)) {
        whole = read_bytes(handle, &v, 1) == 1;
        if (whole) {
          std::memset(line + p, v, count);
          got = count;
        }
      } else if (whole) {
        got = read_bytes(handle, line + p, count);
        whole = got == count;
      }
      if (p + got > decoded) decoded = p + got;
      // The original read on past the end with a stale control byte, for ever; the row's pixels are drawn and it ends.
      if (!whole) {
        copy_row(line, row_offset(origin, r), decoded < width ? decoded : width);
        return;
      }
      p = static_cast<std::uint8_t>(p + count);
    }
    copy_row(line, row_offset(origin, r), width);
  }
}

void Picture::set_level(std::uint8_t level) {
  for (int i = 0; i < 768; ++i) scaled[i] = static_cast<std::uint8_t>((palette[i] * level) >> 6);
  pc::outp(dac_write_index, 0);
  for (int i = 0; i < 768; ++i) pc::outp(dac_data, scaled[i]);
}

void Picture::fade(std::uint8_t direction, std::uint8_t ms) {
  for (int k = 0; k < 64; ++k) {
    set_level(static_cast<std::uint8_t>(direction ? k : 63 - k));
    pc::delay(ms);
  }
}
