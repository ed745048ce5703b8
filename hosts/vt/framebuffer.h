// The console's framebuffer (/dev/fb0), where mode 0x13's pictures are drawn while the console is
// in KD_GRAPHICS: the VGA's 320x200 picture at the largest whole scale that fits, centred, the
// rest black. Written with pwrite(2) at the visible area's offset, row by row, only the rows that
// changed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "machine/raster.h"

namespace hosts::vt {

// A framebuffer's pixel layout: bytes a pixel and where each component's bits lie in it
// (little-endian, as fb_var_screeninfo tells them).
struct PixelFormat {
  int bytes_per_pixel = 4;
  int red_offset = 16, red_length = 8;
  int green_offset = 8, green_length = 8;
  int blue_offset = 0, blue_length = 8;
};

// 0xRRGGBB in the layout, into out[0 .. bytes_per_pixel).
void pack_pixel(const PixelFormat& format, std::uint32_t rgb, std::uint8_t* out);

// Where a picture of w x h goes on a screen of sw x sh: enlarged by the largest whole scale (at
// least 1) and centred, its top left corner on the screen (a larger picture is cut at the right
// and the bottom).
machine::PixelRect place(int w, int h, int sw, int sh);

class Framebuffer {
 public:
  // Opens `path`; afterwards ok() says whether it can be drawn on, and why_not() why not.
  explicit Framebuffer(const char* path = "/dev/fb0");
  ~Framebuffer();
  Framebuffer(const Framebuffer&) = delete;
  Framebuffer& operator=(const Framebuffer&) = delete;

  bool ok() const { return fd_ >= 0; }
  const std::string& why_not() const { return why_not_; }
  int width() const { return width_; }
  int height() const { return height_; }
  int bits_per_pixel() const { return format_.bytes_per_pixel * 8; }

  // The whole screen black.
  void clear();
  // The rows of `picture` flagged in `rows` (all when `rows` is empty), scaled and centred.
  void draw(const machine::Image& picture, const std::vector<bool>& rows);

 private:
  void write_row(int y, const std::vector<std::uint8_t>& bytes, int x);

  int fd_ = -1;
  std::string why_not_;
  int width_ = 0, height_ = 0;
  long line_length_ = 0;
  long visible_offset_ = 0;  // the visible area's first byte (the console may have panned)
  PixelFormat format_;
  std::vector<std::uint8_t> row_;
};

}  // namespace hosts::vt
