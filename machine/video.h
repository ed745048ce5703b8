// The VGA as the programs see it: video memory, the character generator, the DAC, the attribute
// controller's palette, the mode and the cursor.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "machine/dac.h"
#include "machine/font_ram.h"

namespace machine {

class Video {
 public:
  Video();

  // Video BIOS mode set (INT 10h AH=0). Mode 3: text memory cleared to spaces in 0x07, ROM font,
  // default DAC and attribute palette, default cursor. Mode 0x13: frame buffer cleared. Other
  // modes are not provided and leave everything as it is.
  void set_mode(std::uint8_t mode);
  std::uint8_t mode() const { return mode_; }

  // Segment 0xB800 (text) and 0xA000 (frame buffer), each a whole 64 KiB segment, so any 16-bit
  // offset a program forms stays in memory; only the first 4000 and 64000 bytes are shown.
  std::uint8_t* text_memory() { return text_.data(); }
  const std::uint8_t* text_memory() const { return text_.data(); }
  std::uint8_t* frame_buffer() { return frame_.data(); }
  const std::uint8_t* frame_buffer() const { return frame_.data(); }

  FontRam& font() { return font_; }
  const FontRam& font() const { return font_; }
  Dac& dac() { return dac_; }
  const Dac& dac() const { return dac_; }

  // Attribute controller: text colour i shows DAC register palette()[i]. Blink on: attribute bit 7
  // blinks the foreground and backgrounds are 0-7.
  const std::array<std::uint8_t, 16>& palette() const { return palette_; }
  bool blink_enabled() const { return blink_enabled_; }

  // Cursor shape as the BIOS call takes it in CX: start line in CH bits 0-4, end line in CL;
  // CH bit 5 is the cursor-off bit. What the monitor makes of a shape is monitor.h's.
  void set_cursor_shape(std::uint16_t cx) { cursor_shape_ = cx; }
  std::uint16_t cursor_shape() const { return cursor_shape_; }
  bool cursor_visible() const { return (cursor_shape_ & 0x2000) == 0; }

 private:
  std::vector<std::uint8_t> text_ = std::vector<std::uint8_t>(0x10000);
  std::vector<std::uint8_t> frame_ = std::vector<std::uint8_t>(0x10000);
  FontRam font_;
  Dac dac_;
  std::array<std::uint8_t, 16> palette_{};
  bool blink_enabled_ = true;
  std::uint8_t mode_ = 3;
  std::uint16_t cursor_shape_ = 0x0607;
};

inline constexpr int text_columns = 80;
inline constexpr int text_rows = 25;
inline constexpr int text_bytes = text_columns * text_rows * 2;
inline constexpr std::uint16_t default_cursor_shape = 0x0607;

// Offsets in the BIOS data area (segment 0x40) that the video BIOS keeps.
inline constexpr std::uint16_t bda_video_mode = 0x49;  // the current video mode
inline constexpr std::uint16_t bda_cursor_col = 0x50;  // the cursor's column on page 0
inline constexpr std::uint16_t bda_cursor_row = 0x51;  // the cursor's row on page 0

}  // namespace machine
