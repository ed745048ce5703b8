/*
 * Turns a run of whole RGBA frames into one animated PNG that stores the changes between them.
 * encode_apng checks the sizes, reduces the frames to pieces (a rectangle, its delay and its
 * packed pixels), then writes the chunks from those. The pieces are gathered before any chunk is
 * written because acTL carries their count and comes ahead of them.
 */
#include "formats/apng.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "formats/png.h"

namespace tools {

namespace {

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};

// The smallest rectangle holding every pixel where `a` and `b` differ; empty when none does.
Rect changed(int width, int height, const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  // The corners start inside out, so the first differing pixel sets all four, and x1 still at -1
  // means none differed. Differences at (3,2) and (5,7) give x 3, y 2, w 3, h 6.
  int x0 = width, y0 = height, x1 = -1, y1 = -1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
      if (std::equal(a.begin() + static_cast<long>(i), a.begin() + static_cast<long>(i + 4),
                     b.begin() + static_cast<long>(i)))
        continue;
      x0 = std::min(x0, x);
      y0 = std::min(y0, y);
      x1 = std::max(x1, x);
      y1 = std::max(y1, y);
    }
  return x1 < 0 ? Rect{} : Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// Gives the pixels of r as a picture of their own, r.w pixels a row with no gaps, which is what
// packed_rows expects. The rectangle must lie inside the picture.
std::vector<std::uint8_t> cut(int width, const std::vector<std::uint8_t>& rgba, const Rect& r) {
  std::vector<std::uint8_t> out;
  out.reserve(static_cast<std::size_t>(r.w) * r.h * 4);
  for (int y = r.y; y < r.y + r.h; ++y) {
    const auto row = rgba.begin() + static_cast<long>((static_cast<std::size_t>(y) * width + r.x) * 4);
    out.insert(out.end(), row, row + static_cast<long>(r.w) * 4);
  }
  return out;
}

// High byte first, as PNG stores its numbers.
void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v));
}

struct Piece {
  Rect rect;
  std::uint32_t delay_ms;
  std::vector<std::uint8_t> packed;
};

}  // namespace

std::vector<std::uint8_t> encode_apng(int width, int height, const std::vector<AnimationFrame>& frames) {
  if (frames.empty()) throw std::invalid_argument("encode_apng: no frames");
  const std::size_t size = static_cast<std::size_t>(width) * height * 4;
  for (const AnimationFrame& f : frames)
    if (f.rgba.size() != size) throw std::invalid_argument("encode_apng: a frame of another size");

  std::vector<Piece> pieces;
  pieces.push_back({Rect{0, 0, width, height}, frames[0].delay_ms, packed_rows(width, height, frames[0].rgba)});
  for (std::size_t i = 1; i < frames.size(); ++i) {
    const Rect r = changed(width, height, frames[i - 1].rgba, frames[i].rgba);
    // An identical frame has no rectangle to store, so its time goes to the last piece: frames A,
    // A, B of 50 ms each become two pieces of 100 and 50 ms. Comparing with frames[i - 1] stays
    // right after a skip, since the skipped frame equals what is on show.
    if (r.w == 0) {
      pieces.back().delay_ms += frames[i].delay_ms;
      continue;
    }
    pieces.push_back({r, frames[i].delay_ms, packed_rows(r.w, r.h, cut(width, frames[i].rgba, r))});
  }

  std::vector<std::uint8_t> out = png_start(width, height);
  std::vector<std::uint8_t> actl;
  put_be32(actl, static_cast<std::uint32_t>(pieces.size()));
  put_be32(actl, 0);  // plays for ever
  put_chunk(out, "acTL", actl);
  // fcTL and fdAT share one count without gaps: piece 0 uses 0, piece 1 uses 1 and 2, piece 2 uses
  // 3 and 4. IDAT has no number.
  std::uint32_t sequence = 0;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const Piece& p = pieces[i];
    std::vector<std::uint8_t> fctl;
    put_be32(fctl, sequence++);
    put_be32(fctl, static_cast<std::uint32_t>(p.rect.w));
    put_be32(fctl, static_cast<std::uint32_t>(p.rect.h));
    put_be32(fctl, static_cast<std::uint32_t>(p.rect.x));
    put_be32(fctl, static_cast<std::uint32_t>(p.rect.y));
    // The delay as a fraction of a second: milliseconds over 1000, kept within 16 bits.
    put16(fctl, std::min<std::uint32_t>(p.delay_ms, 65535));
    put16(fctl, 1000);
    fctl.push_back(0);  // dispose: none, the next frame draws over this one
    fctl.push_back(0);  // blend: source, the rectangle replaces what was there
    put_chunk(out, "fcTL", fctl);
    if (i == 0) {
      put_chunk(out, "IDAT", p.packed);  // the first frame is the still image too
    } else {
      std::vector<std::uint8_t> fdat;
      put_be32(fdat, sequence++);
      fdat.insert(fdat.end(), p.packed.begin(), p.packed.end());
      put_chunk(out, "fdAT", fdat);
    }
  }
  put_chunk(out, "IEND", {});
  return out;
}

bool write_apng(const std::string& path, int width, int height, const std::vector<AnimationFrame>& frames) {
  // Encoding comes before the file is opened, so an exception from it leaves an existing file
  // untouched.
  const std::vector<std::uint8_t> png = encode_apng(width, height, frames);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  return static_cast<bool>(out);
}

}  // namespace tools
