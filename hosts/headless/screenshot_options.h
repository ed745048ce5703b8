// screenshot's command line, and the part of the picture its --crop takes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hosts::headless {

struct Crop {
  int x = 0, y = 0, w = 0, h = 0;
};

struct ScreenshotOptions {
  std::uint64_t time_s = 0, max_ms = 600000;
  int scale = 1;
  std::optional<int> snap;
  std::optional<Crop> crop;
  bool preview = false;
  std::vector<std::string> paths;    // SCRIPT OUT.png, or with --preview OUT.png
  std::optional<std::string> issue;  // --issue FOLDER
};

// The options of `args` (without the program's name); none when they are wrong, with `message`
// saying what is wrong (empty when the usage text says it best).
std::optional<ScreenshotOptions> parse_screenshot_options(const std::vector<std::string>& args, std::string& message);

// The part of a width x height picture that `c` takes, cut where it passes the picture's right or
// bottom edge; none, with `message` set, when it starts outside the picture.
std::optional<Crop> clip_crop(const Crop& c, int width, int height, std::string& message);

}  // namespace hosts::headless
