// Pictures for the 320x200 256-colour mode, read from "Gfx" files: one or more images, each with
// its own palette, drawn centred on the screen, raw or run-length packed, and brought up or down
// through the DAC. The caller sets the mode (video mode 0x13) beforehand. Drawing does not touch
// the DAC: an image shows in whatever colours the DAC holds until set_level or fade sends its
// palette.
//
// A "Gfx" file, multi-byte fields little-endian:
//   0  4  the bytes 'G' 'f' 'x' 0
//   4  1  status byte            5  1  kept in header5, not interpreted
//   6  1  packing: 0 raw rows, 1 run-length packed rows, for every image of the file
//   7  1  kept in header7, not interpreted
//   8     image records, one after the other:
//         0  4    size: bytes of the record after this field (the next record is 4 + size further)
//         4  2    width field: pixels a row minus 1
//         6  2    height: rows
//         8  768  palette: 256 x red, green, blue, 0-63
//         776     the rows, top first, one byte a pixel (a DAC register)
// A packed row is runs of a control byte c: with bit 7 set the next byte is a pixel repeated c & 0x7F
// times; with it clear the next c bytes are pixels as they stand. The position in a packed row is
// counted in 8 bits, so a packed image is at most 255 pixels wide. A drawn row holds at most 320
// pixels and an image at most 200 rows.
#pragma once

#include <cstdint>
#include <cstdio>

#include "kit/dos_memory.h"

// Kit object: built with `new (std::nothrow) Picture(name)` (none when that fails), destroyed with
// `delete`, which closes the file.
class Picture : public InDosMemory {
 public:
  // Opens the file and reads its 8 header bytes; the file stays open at offset 8. A file that will
  // not open, or that does not begin with the magic, leaves status 0.
  explicit Picture(const char* name);
  ~Picture();
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  // Skips n - 1 records from the first by their size fields and draws the next: 0 and 1 both draw
  // the first image.
  void show(std::uint8_t n);
  // Reads the record at the file position, clears the frame buffer and draws the image centred;
  // the file is left at the next record. A packing other than 0 and 1 draws nothing.
  void draw_image();
  // The rows of the current record; each raises width from the field to the pixels a row.
  void draw_raw();
  void draw_packed();
  // All 256 DAC registers from palette scaled by level / 64 (0 black, 63 is 63/64 of each colour).
  void set_level(std::uint8_t level);
  // 64 steps of set_level, 0 to 63 when direction is nonzero, 63 to 0 when it is 0, each followed
  // by a wait of ms milliseconds.
  void fade(std::uint8_t direction, std::uint8_t ms);

  std::uint8_t status;        // header byte 4, or 0 without the magic
  std::FILE* handle;          // the open file; owned (none when it would not open)
  std::uint8_t magic[4];      // the first four bytes of the file
  std::uint8_t palette[768];  // of the image read last
  std::uint8_t scaled[768];   // palette at the level last set: what goes to the DAC
  std::uint8_t line[800];     // one decoded row
  std::uint8_t header7;
  std::uint8_t header5;
  std::uint8_t packing;  // 0 raw, 1 run-length packed
  std::uint32_t size;    // of the record read last
  std::uint16_t width;   // the width field as read; pixels a row once drawn
  std::uint16_t height;  // rows
  std::uint16_t origin;  // frame-buffer offset of the image's top-left pixel
};
