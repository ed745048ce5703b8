// An animated PNG of whole-picture frames: each frame after the first is stored as the rectangle
// that changed since the one before (drawn over it), a frame like the one before lengthens that
// one instead, and viewers without animation show the first frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

struct AnimationFrame {
  std::vector<std::uint8_t> rgba;  // width x height, 4 bytes a pixel, rows from the top
  std::uint32_t delay_ms = 0;      // how long it shows
};

// Throws std::invalid_argument for no frames or a frame of another size.
std::vector<std::uint8_t> encode_apng(int width, int height, const std::vector<AnimationFrame>& frames);
bool write_apng(const std::string& path, int width, int height, const std::vector<AnimationFrame>& frames);

}  // namespace tools
