// The kitty graphics encoder's inputs: any small image, placement, format and chunk size. Every
// command is one APC (ESC _ G keys ; payload ESC \), the first with the image's keys, each asking
// for no answer; the payload goes in chunks of the size asked for (clamped to 4-4096, a multiple
// of 4), all but the last marked m=1; and the payload, base64 decoded, is the image: its RGB
// bytes packed by zlib, or a PNG of its pixels.
#include <zlib.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/png_reader.h"
#include "hosts/terminal/pictures/kitty_graphics.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

int sextet(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

std::vector<std::uint8_t> unbase64(std::string_view s) {
  FUZZ_CHECK(s.size() % 4 == 0);
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i < s.size(); i += 4) {
    int v[4];
    int pad = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = s[i + static_cast<std::size_t>(k)];
      if (c == '=') {
        FUZZ_CHECK(i + 4 == s.size() && k >= 2);
        v[k] = 0;
        ++pad;
      } else {
        FUZZ_CHECK(pad == 0);
        v[k] = sextet(c);
        FUZZ_CHECK(v[k] >= 0);
      }
    }
    const std::uint32_t n = static_cast<std::uint32_t>(v[0] << 18 | v[1] << 12 | v[2] << 6 | v[3]);
    out.push_back(static_cast<std::uint8_t>(n >> 16));
    if (pad < 2) out.push_back(static_cast<std::uint8_t>(n >> 8));
    if (pad < 1) out.push_back(static_cast<std::uint8_t>(n));
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 8) return 0;
  const int width = data[0] % 40 + 1, height = data[1] % 40 + 1;
  const auto format = data[2] & 1 ? hosts::terminal::KittyFormat::png : hosts::terminal::KittyFormat::zlib_rgb;
  const std::size_t asked = static_cast<std::size_t>(data[3] | data[4] << 8) % 5000;  // 0 and past the limit too
  hosts::terminal::KittyPlacement where;
  where.id = data[5] + 1u;
  where.x_offset = data[6] % 20;
  where.y_offset = data[7] % 20;
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
  for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = 8 + i < size ? data[8 + i] : static_cast<std::uint8_t>(i);
  for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // the terminal's pixels are opaque
  const std::vector<std::string> commands =
      hosts::terminal::kitty_image(rgba.data(), width, height, where, format, asked);

  std::size_t chunk =
      asked < 4 || asked > hosts::terminal::kitty_chunk_limit ? hosts::terminal::kitty_chunk_limit : asked;
  chunk -= chunk % 4;
  FUZZ_CHECK(!commands.empty());
  std::string payload;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const std::string_view c = commands[i];
    FUZZ_CHECK(c.substr(0, 3) == "\x1b_G" && c.size() >= 5 && c.substr(c.size() - 2) == "\x1b\\");
    const std::size_t semi = c.find(';');
    FUZZ_CHECK(semi != std::string_view::npos);
    const std::string_view keys = c.substr(3, semi - 3), chunk_data = c.substr(semi + 1, c.size() - semi - 3);
    FUZZ_CHECK(chunk_data.find('\x1b') == std::string_view::npos);
    const bool last = i + 1 == commands.size();
    FUZZ_CHECK(keys.find(last ? "m=0" : "m=1") != std::string_view::npos);
    FUZZ_CHECK(keys.find("q=2") != std::string_view::npos);
    if (i == 0) {
      FUZZ_CHECK(keys.find("a=T") != std::string_view::npos);
      FUZZ_CHECK(keys.find(",i=" + std::to_string(where.id) + ",") != std::string_view::npos);
    }
    if (last)
      FUZZ_CHECK(chunk_data.size() <= chunk && !chunk_data.empty());
    else
      FUZZ_CHECK(chunk_data.size() == chunk);
    payload += chunk_data;
  }
  const std::vector<std::uint8_t> bytes = unbase64(payload);
  if (format == hosts::terminal::KittyFormat::png) {
    const tools::PngImage png = tools::decode_png(bytes);
    FUZZ_CHECK(png.width == width && png.height == height && !png.indexed);
    FUZZ_CHECK(png.pixels == rgba);
  } else {
    std::vector<std::uint8_t> rgb(rgba.size() / 4 * 3 + 1);
    uLongf got = static_cast<uLongf>(rgb.size());
    FUZZ_CHECK(uncompress(rgb.data(), &got, bytes.data(), static_cast<uLong>(bytes.size())) == Z_OK);
    FUZZ_CHECK(got == rgba.size() / 4 * 3);
    for (std::size_t p = 0; p < rgba.size() / 4; ++p)
      for (int k = 0; k < 3; ++k)
        FUZZ_CHECK(rgb[p * 3 + static_cast<std::size_t>(k)] == rgba[p * 4 + static_cast<std::size_t>(k)]);
  }
  return 0;
}
