/*
 * Draws a picture on a true-colour framebuffer through pwrite, enlarged by a whole factor and
 * centred. The constructor accepts the device or leaves a reason in why_not_ without throwing;
 * clear and draw do nothing unless ok(). draw places the picture, packs each wanted row into the
 * device's pixel format and hands it to write_row once for each screen line it covers.
 */
#include "hosts/vt/framebuffer.h"

#include <fcntl.h>
#include <linux/fb.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace hosts::vt {

namespace {

// Fits an 8-bit value to the field's length by shifting alone: 0xFF in 5 bits at offset 11 becomes
// 31 << 11 = 0xF800. A field of no length adds nothing.
std::uint32_t component(std::uint32_t v8, int offset, int length) {
  if (length <= 0) return 0;
  const std::uint32_t v = length >= 8 ? v8 << (length - 8) : v8 >> (8 - length);
  return v << offset;
}

}  // namespace

void pack_pixel(const PixelFormat& f, std::uint32_t rgb, std::uint8_t* out) {
  const std::uint32_t v = component(rgb >> 16 & 0xFF, f.red_offset, f.red_length) |
                          component(rgb >> 8 & 0xFF, f.green_offset, f.green_length) |
                          component(rgb & 0xFF, f.blue_offset, f.blue_length);
  // The lowest byte goes first: in a 5-6-5 format 0xFF8000 packs to 0xFC00, stored as 00 FC.
  for (int i = 0; i < f.bytes_per_pixel; ++i) out[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

machine::PixelRect place(int w, int h, int sw, int sh) {
  // The factor never falls below 1. A 720x400 picture on 1920x1080 is doubled to 1440x800 at (240,
  // 140); on 640x480 it keeps its size at (0, 40), and draw cuts the overhang.
  const int scale = std::max(1, std::min(sw / std::max(w, 1), sh / std::max(h, 1)));
  return {std::max(0, (sw - w * scale) / 2), std::max(0, (sh - h * scale) / 2), w * scale, h * scale};
}

Framebuffer::Framebuffer(const char* path) {
  if (!path) {
    why_not_ = "no framebuffer was to be used";
    return;
  }
  const int fd = ::open(path, O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    why_not_ = std::string(path) + " cannot be opened (" + std::strerror(errno) + ")";
    return;
  }
  fb_var_screeninfo var{};
  fb_fix_screeninfo fix{};
  if (::ioctl(fd, FBIOGET_VSCREENINFO, &var) != 0 || ::ioctl(fd, FBIOGET_FSCREENINFO, &fix) != 0) {
    why_not_ = std::string(path) + " tells no screen layout";
    ::close(fd);
    return;
  }
  if (fix.type != FB_TYPE_PACKED_PIXELS || fix.visual != FB_VISUAL_TRUECOLOR ||
      (var.bits_per_pixel != 16 && var.bits_per_pixel != 24 && var.bits_per_pixel != 32)) {
    why_not_ = std::string(path) + " is not a true-colour framebuffer of 16, 24 or 32 bits (" +
               std::to_string(var.bits_per_pixel) + " bits a pixel)";
    ::close(fd);
    return;
  }
  // fd_ is set only once the layout is accepted, so the failing paths above close the descriptor
  // themselves and the destructor closes an accepted one.
  fd_ = fd;
  width_ = static_cast<int>(var.xres);
  height_ = static_cast<int>(var.yres);
  line_length_ = fix.line_length;
  format_.bytes_per_pixel = static_cast<int>(var.bits_per_pixel / 8);
  format_.red_offset = static_cast<int>(var.red.offset);
  format_.red_length = static_cast<int>(var.red.length);
  format_.green_offset = static_cast<int>(var.green.offset);
  format_.green_length = static_cast<int>(var.green.length);
  format_.blue_offset = static_cast<int>(var.blue.offset);
  format_.blue_length = static_cast<int>(var.blue.length);
  // The visible screen may start inside a larger virtual one, so every write is shifted by the
  // panning offset.
  visible_offset_ =
      static_cast<long>(var.yoffset) * line_length_ + static_cast<long>(var.xoffset) * format_.bytes_per_pixel;
}

Framebuffer::~Framebuffer() {
  if (fd_ >= 0) ::close(fd_);
}

void Framebuffer::write_row(int y, const std::vector<std::uint8_t>& bytes, int x) {
  const off_t at =
      visible_offset_ + static_cast<off_t>(y) * line_length_ + static_cast<off_t>(x) * format_.bytes_per_pixel;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pwrite(fd_, bytes.data() + done, bytes.size() - done, at + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the framebuffer went away: nothing more to show there
    // A short write is continued from where it stopped.
    done += static_cast<std::size_t>(n);
  }
}

void Framebuffer::clear() {
  if (!ok()) return;
  const std::vector<std::uint8_t> black(static_cast<std::size_t>(width_) * format_.bytes_per_pixel, 0);
  for (int y = 0; y < height_; ++y) write_row(y, black, 0);
}

void Framebuffer::draw(const machine::Image& picture, const std::vector<bool>& rows) {
  if (!ok() || picture.width == 0) return;
  const machine::PixelRect p = place(picture.width, picture.height, width_, height_);
  const int scale = p.w / picture.width;
  const int shown_w = std::min(p.w, width_);
  row_.resize(static_cast<std::size_t>(shown_w) * format_.bytes_per_pixel);
  for (int y = 0; y < picture.height; ++y) {
    // An empty `rows` means the whole picture; otherwise a row past its end counts as unchanged.
    if (!rows.empty() && (y >= static_cast<int>(rows.size()) || !rows[y])) continue;
    for (int x = 0; x < shown_w; ++x)
      pack_pixel(format_, picture.rgb(x / scale, y), &row_[static_cast<std::size_t>(x) * format_.bytes_per_pixel]);
    // The packed row is written `scale` times, and lines below the screen are dropped.
    for (int k = 0; k < scale; ++k) {
      const int sy = p.y + y * scale + k;
      if (sy < height_) write_row(sy, row_, p.x);
    }
  }
}

}  // namespace hosts::vt
