// The animated PNG read back by a reader of our own: every chunk's CRC, acTL's frame count,
// fcTL and fdAT sequence numbers, and the frames put together again from their rectangles.
#include "formats/apng.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Big-endian, as PNG stores its numbers: 00 00 02 D0 is 720. The caller must know that four bytes
// remain.
std::uint32_t be32(const Bytes& d, std::size_t at) {
  return std::uint32_t(d[at]) << 24 | d[at + 1] << 16 | d[at + 2] << 8 | d[at + 3];
}
std::uint32_t be16(const Bytes& d, std::size_t at) { return std::uint32_t(d[at]) << 8 | d[at + 1]; }

struct Chunk {
  std::string type;
  Bytes data;
};

struct FrameControl {
  std::uint32_t width, height, x, y, delay_num, delay_den;
};

// The chunks of a PNG file; fails the test on a bad signature, length or CRC.
std::vector<Chunk> read_chunks(const Bytes& png) {
  std::vector<Chunk> out;
  const Bytes signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  EXPECT_TRUE(png.size() >= 8 && std::equal(signature.begin(), signature.end(), png.begin()));
  std::size_t at = 8;
  // Twelve bytes is the smallest chunk: length, type and CRC of four bytes each, with no data.
  while (at + 12 <= png.size()) {
    const std::uint32_t length = be32(png, at);
    if (at + 12 + length > png.size()) {
      ADD_FAILURE() << "a chunk runs past the end";
      break;
    }
    Chunk c{std::string(png.begin() + static_cast<long>(at + 4), png.begin() + static_cast<long>(at + 8)),
            Bytes(png.begin() + static_cast<long>(at + 8), png.begin() + static_cast<long>(at + 8 + length))};
    // The CRC covers the type and the data but not the length field, hence the start at +4 and the
    // 4 + length bytes.
    const uLong crc = crc32(0L, png.data() + at + 4, 4 + length);
    EXPECT_EQ(be32(png, at + 8 + length), crc) << c.type << " at " << at;
    out.push_back(std::move(c));
    at += 12 + length;
  }
  // Also catches a tail of fewer than twelve bytes, which the loop leaves unread.
  EXPECT_EQ(at, png.size());
  return out;
}

Bytes inflate_rows(const Bytes& packed, std::uint32_t width, std::uint32_t height) {
  // Each row is stored with one filter byte before its pixels, so a 5x3 rectangle unpacks to 3 *
  // 21 = 63 bytes, of which 60 are returned.
  Bytes raw(static_cast<std::size_t>(height) * (1 + width * 4));
  uLongf size = raw.size();
  EXPECT_EQ(uncompress(raw.data(), &size, packed.data(), packed.size()), Z_OK);
  // uncompress takes the capacity in size and puts the real length there; it accepts a shorter
  // result, so the length needs its own check.
  EXPECT_EQ(size, raw.size());
  Bytes rgba;
  for (std::uint32_t y = 0; y < height; ++y) {
    // Rows are copied as they stand, which is right only for filter type 0; another type would
    // need its prediction undone first.
    EXPECT_EQ(raw[y * (1 + width * 4)], 0);  // filter none
    const auto row = raw.begin() + static_cast<long>(y * (1 + width * 4) + 1);
    rgba.insert(rgba.end(), row, row + static_cast<long>(width * 4));
  }
  return rgba;
}

struct Animation {
  std::uint32_t width = 0, height = 0, frame_count = 0;
  std::vector<Bytes> frames;  // each put together over the one before
  std::vector<std::uint32_t> delays_ms;
};

// Checks the structure and puts the frames together.
Animation read_animation(const Bytes& png) {
  Animation a;
  const std::vector<Chunk> chunks = read_chunks(png);
  EXPECT_GE(chunks.size(), 4u);
  // EXPECT does not stop the function, and ASSERT cannot be used in one that returns a value, so
  // this return guards the header reads below.
  if (chunks.size() < 4) return a;
  EXPECT_EQ(chunks.front().type, "IHDR");
  EXPECT_EQ(chunks.back().type, "IEND");
  a.width = be32(chunks[0].data, 0);
  a.height = be32(chunks[0].data, 4);
  // fcTL and fdAT share one count, while IDAT carries no number. Three frames number as fcTL 0,
  // IDAT, fcTL 1, fdAT 2, fcTL 3, fdAT 4.
  std::uint32_t next_sequence = 0;
  bool seen_actl = false, seen_idat = false;
  // Holds the fcTL whose image data has yet to come; the data chunk uses it and clears it, which
  // keeps the two strictly paired.
  std::optional<FrameControl> pending;
  // Kept from frame to frame, so that a small rectangle changes only its own pixels and the rest
  // shows the frame before.
  Bytes canvas(static_cast<std::size_t>(a.width) * a.height * 4, 0);
  for (const Chunk& c : chunks) {
    if (c.type == "acTL") {
      EXPECT_FALSE(seen_idat) << "acTL after the image data";
      seen_actl = true;
      a.frame_count = be32(c.data, 0);
    } else if (c.type == "fcTL") {
      EXPECT_TRUE(seen_actl);
      EXPECT_FALSE(pending) << "two fcTL without data between";
      EXPECT_EQ(be32(c.data, 0), next_sequence++);
      pending = FrameControl{be32(c.data, 4),  be32(c.data, 8),  be32(c.data, 12),
                             be32(c.data, 16), be16(c.data, 20), be16(c.data, 22)};
      EXPECT_LE(pending->x + pending->width, a.width);
      EXPECT_LE(pending->y + pending->height, a.height);
      // With no disposal and source blending, plain copying over the canvas gives the right frame;
      // other values would need more work here.
      EXPECT_EQ(c.data[24], 0);  // dispose none
      EXPECT_EQ(c.data[25], 0);  // blend source
    } else if (c.type == "IDAT" || c.type == "fdAT") {
      Bytes packed = c.data;
      if (c.type == "fdAT") {
        EXPECT_EQ(be32(c.data, 0), next_sequence++);
        // Drops the sequence number, leaving the same kind of zlib stream that IDAT holds.
        packed.erase(packed.begin(), packed.begin() + 4);
      } else {
        EXPECT_FALSE(seen_idat) << "more than one IDAT";
        seen_idat = true;
        EXPECT_TRUE(pending && a.frames.empty()) << "the still image is the first frame";
      }
      EXPECT_TRUE(pending) << c.type << " without its fcTL";
      // Without a control chunk there is no rectangle size to unpack by.
      if (!pending) continue;
      const Bytes rect = inflate_rows(packed, pending->width, pending->height);
      // Rows are packed tightly in the rectangle but lie a canvas width apart in the target: in a
      // canvas 5 wide, pixel (2, 1) starts at byte (1 * 5 + 2) * 4 = 28.
      for (std::uint32_t y = 0; y < pending->height; ++y)
        std::copy_n(rect.begin() + static_cast<long>(y * pending->width * 4), pending->width * 4,
                    canvas.begin() + static_cast<long>(((pending->y + y) * a.width + pending->x) * 4));
      a.frames.push_back(canvas);
      // The delay is a fraction of a second, turned into whole milliseconds: 3/50 becomes 60.
      a.delays_ms.push_back(pending->delay_num * 1000 / pending->delay_den);
      pending.reset();
    }
  }
  EXPECT_FALSE(pending) << "an fcTL without data";
  return a;
}

Bytes solid(int w, int h, std::uint8_t v) { return Bytes(static_cast<std::size_t>(w) * h * 4, v); }

TEST(Apng, FramesComeBackWithTheirTimesAndOnlyChangesAreStored) {
  const int w = 5, h = 3;
  Bytes second = solid(w, h, 10);
  second[(1 * w + 2) * 4] = 200;  // one pixel changes
  Bytes third = second;
  // Pixel (4, 2), this time its green byte, so the change lies in another place and channel than
  // the one before.
  third[(2 * w + 4) * 4 + 1] = 99;
  const std::vector<tools::AnimationFrame> frames = {
      {solid(w, h, 10), 40}, {second, 40}, {second, 60}, {third, 1500}};  // the third repeats the second
  const Bytes png = tools::encode_apng(w, h, frames);
  const Animation a = read_animation(png);
  EXPECT_EQ(a.width, 5u);
  EXPECT_EQ(a.height, 3u);
  // Four frames go in and three come out: the repeat is merged into its predecessor, whose time
  // becomes 40 + 60 = 100 ms.
  EXPECT_EQ(a.frame_count, 3u);
  ASSERT_EQ(a.frames.size(), 3u);
  EXPECT_EQ(a.frames[0], frames[0].rgba);
  EXPECT_EQ(a.frames[1], second);
  EXPECT_EQ(a.frames[2], third);
  EXPECT_EQ(a.delays_ms, (std::vector<std::uint32_t>{40, 100, 1500}));
  // The changed frames are stored as their one changed pixel each.
  std::vector<std::uint32_t> sizes;
  // The chunks are read again because the animation holds only full canvases, not the stored
  // rectangles. The first covers all 5 * 3 = 15 pixels.
  for (const Chunk& c : read_chunks(png))
    if (c.type == "fcTL") sizes.push_back(be32(c.data, 4) * be32(c.data, 8));
  EXPECT_EQ(sizes, (std::vector<std::uint32_t>{15, 1, 1}));
}

TEST(Apng, OneFrameIsAStillImageThatPlays) {
  const Animation a = read_animation(tools::encode_apng(2, 2, {{solid(2, 2, 7), 100}}));
  EXPECT_EQ(a.frame_count, 1u);
  ASSERT_EQ(a.frames.size(), 1u);
  EXPECT_EQ(a.frames[0], solid(2, 2, 7));
}

TEST(Apng, FramesOfAnotherSizeOrNoneAreRefused) {
  EXPECT_THROW(tools::encode_apng(2, 2, {}), std::invalid_argument);
  // The second frame has 24 bytes where a 2x2 picture needs 16.
  EXPECT_THROW(tools::encode_apng(2, 2, {{solid(2, 2, 0), 10}, {solid(3, 2, 0), 10}}), std::invalid_argument);
}

TEST(Apng, TheReadmesTitleAnimationIsWellFormed) {
  std::ifstream in(BROLIK_DOCS_DIR "/pictures/title_animation.png", std::ios::binary);
  ASSERT_TRUE(in) << "docs/pictures/title_animation.png is missing";
  // The extra parentheses round the first iterator keep this from being parsed as a function
  // declaration.
  const Bytes png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const Animation a = read_animation(png);
  EXPECT_EQ(a.width, 720u);
  EXPECT_EQ(a.height, 400u);
  EXPECT_GT(a.frame_count, 50u);
  // The count announced in acTL must match the frames actually decoded, as a player relies on it.
  EXPECT_EQ(a.frames.size(), a.frame_count);
}

}  // namespace
