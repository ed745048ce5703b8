#include "hosts/headless/screenshot_options.h"

#include <string_view>

#include "hosts/headless/headless.h"
#include "hosts/headless/script_runner.h"

namespace hosts::headless {

namespace {

// The largest crop field: far past any picture, yet a sum of two stays an int.
constexpr std::uint64_t max_crop_field = 65535;

std::optional<Crop> parse_crop(const std::string& text, std::string& message) {
  std::uint64_t n[4];
  std::string_view v = text;
  for (int i = 0; i < 4; ++i) {
    std::size_t comma = i < 3 ? v.find(',') : v.size();
    if (comma == std::string_view::npos) return std::nullopt;
    const std::string field(v.substr(0, comma));
    std::optional<std::uint64_t> f = parse_option_number("--crop", field.c_str(), max_crop_field, message);
    if (!f) return std::nullopt;
    n[i] = *f;
    v.remove_prefix(i < 3 ? comma + 1 : comma);
  }
  if (n[2] == 0 || n[3] == 0) {
    message = "--crop " + text + " is empty (its width and height are at least 1)";
    return std::nullopt;
  }
  return Crop{static_cast<int>(n[0]), static_cast<int>(n[1]), static_cast<int>(n[2]), static_cast<int>(n[3])};
}

}  // namespace

std::optional<ScreenshotOptions> parse_screenshot_options(const std::vector<std::string>& args, std::string& message) {
  ScreenshotOptions o;
  message.clear();
  bool options_ended = false;  // after "--" every word is a file name
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (options_ended) {
      o.paths.push_back(a);
    } else if (a == "--") {
      options_ended = true;
    } else if (a == "--preview") {
      o.preview = true;
    } else if ((a == "--time" || a == "--max-ms" || a == "--snap" || a == "--scale") && i + 1 < args.size()) {
      const std::uint64_t max = a == "--time"     ? 0xFFFFFFFF
                                : a == "--max-ms" ? Headless::max_limit_ms
                                : a == "--snap"   ? 0x7FFFFFFF
                                                  : 16;
      std::optional<std::uint64_t> n = parse_option_number(a.c_str(), args[++i].c_str(), max, message);
      if (!n) return std::nullopt;
      if (a == "--time") o.time_s = *n;
      if (a == "--max-ms") o.max_ms = *n;
      if (a == "--snap") o.snap = static_cast<int>(*n);
      if (a == "--scale") {
        if (*n == 0) {
          message = "--scale 0 is out of range (at least 1)";
          return std::nullopt;
        }
        o.scale = static_cast<int>(*n);
      }
    } else if (a == "--issue" && i + 1 < args.size()) {
      o.issue = args[++i];
    } else if (a == "--crop" && i + 1 < args.size()) {
      o.crop = parse_crop(args[++i], message);
      if (!o.crop) return std::nullopt;
    } else if (a == "-" || (!a.empty() && a[0] != '-')) {
      o.paths.push_back(a);
    } else {
      return std::nullopt;
    }
  }
  if (o.paths.size() != (o.preview ? 1u : 2u)) return std::nullopt;
  return o;
}

std::optional<Crop> clip_crop(const Crop& c, int width, int height, std::string& message) {
  if (c.x >= width || c.y >= height) {
    message = "--crop " + std::to_string(c.x) + "," + std::to_string(c.y) + "," + std::to_string(c.w) + "," +
              std::to_string(c.h) + " starts outside the " + std::to_string(width) + "x" + std::to_string(height) +
              " picture";
    return std::nullopt;
  }
  Crop out = c;
  if (out.w > width - out.x) out.w = width - out.x;
  if (out.h > height - out.y) out.h = height - out.y;
  return out;
}

}  // namespace hosts::headless
