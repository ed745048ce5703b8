// Build step: the window build's icon, the magazine's name picture as the VGA shows it (the
// issue font's pieces in the title's yellow on black), drawn by the machine's own raster and
// shrunk to a square.
//
//   make_icon FONT_FILE OUT.png SIZE
//   make_icon FONT_FILE OUT.ico SIZE    (the web site's favicon: the same PNG in an icon file)

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

#include "data/name_logo.h"
#include "formats/png.h"
#include "hosts/headless/headless.h"
#include "hosts/start/host_files.h"
#include "kit/cells.h"
#include "kit/fonts.h"
#include "machine/machine.h"
#include "machine/pc.h"
#include "machine/raster.h"
#include "machine/session.h"

namespace {

// The name picture in text colour 14, on an otherwise empty screen.
machine::Image name_picture(const char* font_file) {
  hosts::headless::Headless host;
  machine::Machine pc_machine(host, hosts::start::host_files());
  pc::Session session(pc_machine);
  load_font_file(font_file);
  clear_screen();
  set_cursor(0);
  text_attr = 0x0E;
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j < 60; ++j)
      if (name_logo[i][j] != ' ')
        put_char(static_cast<std::uint8_t>(10 + j), static_cast<std::uint8_t>(2 + i),
                 static_cast<std::uint8_t>(name_logo[i][j]));
  return machine::render(pc_machine);
}

// The lit part of `in`, each output pixel the average of the source pixels under it, centred on
// a black square of `size`.
std::vector<std::uint8_t> shrink_to_square(const machine::Image& in, int size) {
  int x0 = in.width, y0 = in.height, x1 = -1, y1 = -1;
  for (int y = 0; y < in.height; ++y)
    for (int x = 0; x < in.width; ++x)
      if (in.rgb(x, y) != 0) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
  std::vector<std::uint8_t> out(static_cast<std::size_t>(size) * size * 4, 0);
  for (std::size_t i = 3; i < out.size(); i += 4) out[i] = 255;
  if (x1 < 0) return out;
  const int margin = size / 16;
  const int w = x1 - x0 + 1, h = y1 - y0 + 1;
  const double scale = std::min(double(size - 2 * margin) / w, double(size - 2 * margin) / h);
  const int ow = std::max(1, int(w * scale)), oh = std::max(1, int(h * scale));
  const int ox = (size - ow) / 2, oy = (size - oh) / 2;
  for (int y = 0; y < oh; ++y)
    for (int x = 0; x < ow; ++x) {
      const int sx0 = x0 + int(x / scale), sx1 = std::max(sx0 + 1, x0 + int((x + 1) / scale));
      const int sy0 = y0 + int(y / scale), sy1 = std::max(sy0 + 1, y0 + int((y + 1) / scale));
      unsigned sum[3] = {0, 0, 0}, n = 0;
      for (int sy = sy0; sy < sy1 && sy <= y1; ++sy)
        for (int sx = sx0; sx < sx1 && sx <= x1; ++sx, ++n) {
          const std::uint32_t c = in.rgb(sx, sy);
          sum[0] += c >> 16 & 0xFF;
          sum[1] += c >> 8 & 0xFF;
          sum[2] += c & 0xFF;
        }
      std::uint8_t* p = &out[(static_cast<std::size_t>(oy + y) * size + ox + x) * 4];
      for (int k = 0; k < 3; ++k) p[k] = static_cast<std::uint8_t>(n ? sum[k] / n : 0);
    }
  return out;
}

// An icon file of one image, the PNG itself (as every browser reads it): the 6-byte header and
// one 16-byte entry before it. 256 and up is written 0.
bool write_ico(const std::string& path, int size, const std::vector<std::uint8_t>& png) {
  const auto side = static_cast<std::uint8_t>(size >= 256 ? 0 : size);
  std::uint8_t head[22] = {0, 0, 1, 0, 1, 0, side, side, 0, 0, 1, 0, 32, 0};
  const auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i) head[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  put32(14, static_cast<std::uint32_t>(png.size()));
  put32(18, sizeof head);  // where the PNG starts
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(head), sizeof head);
  f.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  return static_cast<bool>(f);
}

}  // namespace

int main(int argc, char** argv) {
  int size = 0;
  const std::string_view s = argc == 4 ? argv[3] : "";
  std::from_chars(s.data(), s.data() + s.size(), size);
  if (argc != 4 || size < 16 || size > 1024) {
    std::fprintf(stderr, "usage: make_icon FONT_FILE OUT.png|OUT.ico SIZE (16-1024)\n");
    return 2;
  }
  const std::string out = argv[2];
  const std::vector<std::uint8_t> rgba = shrink_to_square(name_picture(argv[1]), size);
  const bool ico = out.size() > 4 && out.compare(out.size() - 4, 4, ".ico") == 0;
  if (ico ? !write_ico(out, size, tools::encode_png(size, size, rgba)) : !tools::write_png(out, size, size, rgba)) {
    std::fprintf(stderr, "make_icon: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
