#include "machine/video.h"

#include <algorithm>

namespace machine {

Video::Video() { set_mode(3); }

void Video::set_mode(std::uint8_t mode) {
  if (mode == 3) {
    for (int i = 0; i < text_bytes; i += 2) {
      text_[static_cast<std::size_t>(i)] = ' ';
      text_[static_cast<std::size_t>(i) + 1] = 0x07;
    }
    font_.load_rom();
    dac_.load_default();
    palette_ = {0, 1, 2, 3, 4, 5, 0x14, 7, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
    blink_enabled_ = true;
    cursor_shape_ = default_cursor_shape;
    mode_ = 3;
  } else if (mode == 0x13) {
    // The default 256-colour palette is not modelled: programs of this system load their own.
    std::fill(frame_.begin(), frame_.end(), std::uint8_t{0});
    mode_ = 0x13;
  }
}

}  // namespace machine
