// screenshot's option parser over any command line (the input's NUL-separated words), and the
// crop it gives clipped to both picture sizes: every number in range, every crop inside the picture.
#include "hosts/headless/screenshot_options.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0)
      args.emplace_back();
    else
      args.back() += static_cast<char>(data[i]);
  }
  std::string message;
  std::optional<hosts::headless::ScreenshotOptions> o = hosts::headless::parse_screenshot_options(args, message);
  if (!o) return 0;
  FUZZ_CHECK(message.empty());
  FUZZ_CHECK(o->scale >= 1 && o->scale <= 16);
  FUZZ_CHECK(o->time_s <= 0xFFFFFFFFu);
  FUZZ_CHECK(o->paths.size() == (o->preview ? 1u : 2u));
  if (!o->crop) return 0;
  FUZZ_CHECK(o->crop->x >= 0 && o->crop->y >= 0 && o->crop->w >= 1 && o->crop->h >= 1);
  for (auto [w, h] : {std::pair{720, 400}, std::pair{320, 200}}) {
    std::optional<hosts::headless::Crop> c = hosts::headless::clip_crop(*o->crop, w, h, message);
    if (!c) continue;
    FUZZ_CHECK(c->w >= 1 && c->h >= 1 && c->x + c->w <= w && c->y + c->h <= h);
  }
  return 0;
}
