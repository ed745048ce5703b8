/*
 * Works out, from sizes alone, the picture's place in a window and the scale a window opens at,
 * with fit_picture falling back on fill_picture when even scale 1 is too large.
 */
#include "hosts/sdl/layout.h"

#include <algorithm>

namespace hosts::sdl {

machine::PixelRect fit_picture(int window_w, int window_h, int picture_w, int picture_h) {
  if (window_w <= 0 || window_h <= 0 || picture_w <= 0 || picture_h <= 0) return {};
  // Integer division rounds down: a 1920x1080 window and a 720x400 picture give min(2, 2) = 2, so
  // 1440x800 at (240, 140).
  const int scale = std::min(window_w / picture_w, window_h / picture_h);
  if (scale < 1) return fill_picture(window_w, window_h, picture_w, picture_h);
  const int w = picture_w * scale, h = picture_h * scale;
  return {(window_w - w) / 2, (window_h - h) / 2, w, h};
}

machine::PixelRect fill_picture(int window_w, int window_h, int picture_w, int picture_h) {
  if (window_w <= 0 || window_h <= 0 || picture_w <= 0 || picture_h <= 0) return {};
  int w = 0, h = 0;
  // Cross-multiplied to compare the shapes without rounding, in 64 bits so that the products
  // cannot overflow: a 600x400 window and a 720x400 picture give 240000 <= 288000, so 600x333.
  if (static_cast<long long>(window_w) * picture_h <= static_cast<long long>(window_h) * picture_w) {
    w = window_w;  // the width limits
    h = std::max(1, static_cast<int>(static_cast<long long>(window_w) * picture_h / picture_w));
  } else {
    h = window_h;
    w = std::max(1, static_cast<int>(static_cast<long long>(window_h) * picture_w / picture_h));
  }
  return {(window_w - w) / 2, (window_h - h) / 2, w, h};
}

int initial_scale(int usable_w, int usable_h, int picture_w, int picture_h) {
  return usable_w >= 2 * picture_w && usable_h >= 2 * picture_h ? 2 : 1;
}

int fitting_scale(int asked, int usable_w, int usable_h, int picture_w, int picture_h) {
  int scale = asked;
  while (scale > 1 && (picture_w * scale > usable_w || picture_h * scale > usable_h)) --scale;
  // An asked scale of 0 or less skips the loop and becomes 1.
  return std::max(scale, 1);
}

}  // namespace hosts::sdl
