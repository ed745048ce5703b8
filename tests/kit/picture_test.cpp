#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "kit/pictures.h"
#include "machine/raster.h"
#include "tests/kit/gfx_file.h"
#include "tests/support/headless_session.h"
#include "tests/support/temp_dir.h"

namespace {

using machine::Rgb;
using test::Bytes;
using test::operator+;

struct PictureDeleter {
  void operator()(Picture* p) const { delete p; }
};
using PicturePtr = std::unique_ptr<Picture, PictureDeleter>;

// Bytes 64000-65535 of the frame segment are not shown and not cleared by a draw: they keep this
// mark unless a row is written there.
const std::uint8_t unshown_mark = 0xEE;

// The frame segment as a draw should leave it: the shown 64000 bytes cleared, the rest marked,
// then row r of `rows` at origin + r * 320, the offset wrapping round the 64 KiB segment.
Bytes expected_frame(std::uint16_t origin, const std::vector<Bytes>& rows) {
  Bytes frame(0x10000, 0);
  for (std::size_t i = 64000; i < frame.size(); ++i) frame[i] = unshown_mark;
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t i = 0; i < rows[r].size(); ++i)
      frame[static_cast<std::uint16_t>(origin + r * 320 + i)] = rows[r][i];
  return frame;
}

// Empty when the frames are the same, else where they first differ and by how many bytes.
std::string frame_difference(const Bytes& want, const Bytes& got) {
  std::size_t first = want.size(), count = 0;
  for (std::size_t i = 0; i < want.size(); ++i)
    if (want[i] != got[i]) {
      if (first == want.size()) first = i;
      ++count;
    }
  if (count == 0) return "";
  char text[160];
  std::snprintf(text, sizeof text, "%zu bytes differ, first at offset %zu (x %zu, y %zu): want %d, got %d", count,
                first, first % 320, first / 320, want[first], got[first]);
  return text;
}

Bytes solid(std::size_t n, std::uint8_t v) { return Bytes(n, v); }

// The rows of a w x h image whose pixel (x, y) is f(x, y), each cut to `keep` pixels.
template <typename F>
std::vector<Bytes> image_rows(int w, int h, F f, int keep = 320) {
  std::vector<Bytes> rows;
  for (int y = 0; y < h; ++y) {
    Bytes row;
    for (int x = 0; x < w && x < keep; ++x) row.push_back(static_cast<std::uint8_t>(f(x, y)));
    rows.push_back(row);
  }
  return rows;
}

class PictureTest : public ::testing::Test {
 protected:
  void SetUp() override { pc::set_video_mode(0x13); }

  PicturePtr open(const Bytes& bytes) {
    std::string name = dir.write("picture.gfx", bytes);
    PicturePtr p(new (std::nothrow) Picture(name.c_str()));
    EXPECT_NE(p, nullptr);
    return p;
  }

  // Marks the whole segment, so that a draw's clearing and every byte it writes show.
  void mark_frame() {
    for (int i = 0; i < 0x10000; ++i) pc::frame_buffer()[i] = unshown_mark;
  }
  Bytes frame() const { return Bytes(pc::frame_buffer(), pc::frame_buffer() + 0x10000); }

  Rgb dac(int i) const { return s.machine.video().dac().reg(static_cast<std::uint8_t>(i)); }

  test::HeadlessSession s;
  test::TempDir dir;
};

TEST_F(PictureTest, ConstructorReadsTheHeader) {
  struct Case {
    const char* what;
    Bytes bytes;
    std::uint8_t status, header5, packing, header7;
  };
  const Case cases[] = {
      {"the magic", test::gfx_header(9, 1, 0x12, 0x34), 9, 0x12, 1, 0x34},
      {"the magic, status 0", test::gfx_header(0, 0, 5, 6), 0, 5, 0, 6},
      {"capitals", Bytes{'G', 'F', 'X', 0, 9, 1, 2, 3}, 0, 1, 2, 3},
      {"a space for the NUL", Bytes{'G', 'f', 'x', ' ', 9, 1, 2, 3}, 0, 1, 2, 3},
      {"no NUL at all", Bytes{'G', 'f', 'x'}, 0, 0, 0, 0},
      {"an empty file", Bytes{}, 0, 0, 0, 0},
      {"ends after the status", Bytes{'G', 'f', 'x', 0, 7}, 7, 0, 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    PicturePtr p = open(k.bytes);
    EXPECT_EQ(p->status, k.status);
    EXPECT_EQ(p->header5, k.header5);
    EXPECT_EQ(p->packing, k.packing);
    EXPECT_EQ(p->header7, k.header7);
    for (std::size_t i = 0; i < 4 && i < k.bytes.size(); ++i) EXPECT_EQ(p->magic[i], k.bytes[i]) << i;
    ASSERT_NE(p->handle, nullptr);
    EXPECT_EQ(std::ftell(p->handle), static_cast<long>(k.bytes.size() < 8 ? k.bytes.size() : 8));
  }
}

TEST_F(PictureTest, AFileThatWillNotOpenReadsAndDrawsNothing) {
  PicturePtr p(new (std::nothrow) Picture(dir.file("none.gfx").c_str()));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->status, 0);
  EXPECT_EQ(p->handle, nullptr);
  mark_frame();
  p->show(2);
  EXPECT_EQ(frame_difference(expected_frame(0, {}), frame()), "");
  // Nothing was read, so the palette is black.
  p->fade(1, 1);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(dac(i), Rgb{}) << i;
}

TEST_F(PictureTest, RawImagesAreDrawnCentred) {
  struct Case {
    std::uint16_t width_field, height, origin;
  };
  // 100 x 50: column 111, row 75. 320 x 200 from column 1: each row's last pixel lands in column 0
  // of the row below and the last pixel at offset 64000, just past the shown bytes.
  const Case cases[] = {{99, 50, 75 * 320 + 111}, {319, 200, 1}, {9, 4, 98 * 320 + 156}, {0, 1, 100 * 320 + 160}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "width field " << k.width_field << ", height " << k.height);
    auto pixel = [](int x, int y) { return (x * 7 + y * 13) % 255 + 1; };
    int w = k.width_field + 1;
    Bytes rows = test::raw_rows(w, k.height, pixel);
    PicturePtr p = open(test::gfx_header(1, 0) + test::gfx_record(k.width_field, k.height, test::gfx_palette(), rows));
    mark_frame();
    std::uint32_t dac_generation = s.machine.video().dac().generation();
    p->show(1);
    EXPECT_EQ(frame_difference(expected_frame(k.origin, image_rows(w, k.height, pixel)), frame()), "");
    EXPECT_EQ(p->origin, k.origin);
    EXPECT_EQ(p->width, w);  // raised to the pixels a row, and kept
    EXPECT_EQ(p->height, k.height);
    EXPECT_EQ(p->size, 4u + 768u + rows.size());
    EXPECT_EQ(Bytes(p->palette, p->palette + 768), test::gfx_palette());
    // Drawing leaves the DAC alone.
    EXPECT_EQ(s.machine.video().dac().generation(), dac_generation);
  }
}

TEST_F(PictureTest, FullScreenImageWrapsEachRowsLastPixelIntoTheNextRow) {
  auto pixel = [](int x, int y) { return x == 319 ? 200 : (y % 100) + 1; };
  PicturePtr p =
      open(test::gfx_header(1, 0) + test::gfx_record(319, 200, test::gfx_palette(), test::raw_rows(320, 200, pixel)));
  mark_frame();
  p->show(1);
  const std::uint8_t* fb = pc::frame_buffer();
  EXPECT_EQ(fb[0], 0);            // column 0 of row 0 is before the image
  EXPECT_EQ(fb[1], 1);            // row 0 starts at column 1
  EXPECT_EQ(fb[320], 200);        // row 0's last pixel: column 0 of row 1
  EXPECT_EQ(fb[321], 2);          // row 1's first pixel
  EXPECT_EQ(fb[199 * 320], 200);  // row 198's last pixel
  EXPECT_EQ(fb[63999], 100);      // row 199's last but one pixel
  EXPECT_EQ(fb[64000], 200);      // and its last, just past the shown bytes
  EXPECT_EQ(fb[64001], unshown_mark);
}

TEST_F(PictureTest, PackedRows) {
  struct Case {
    const char* what;
    std::uint16_t width_field, height;
    Bytes packed;
    std::vector<Bytes> rows;
  };
  const Case cases[] = {
      {"a repeat, then pixels as they stand", 9, 1, {0x85, 7, 5, 1, 2, 3, 4, 5}, {{7, 7, 7, 7, 7, 1, 2, 3, 4, 5}}},
      {"control bytes 0 and 0x80 give no pixel", 4, 1, {0x00, 0x80, 9, 0x83, 4, 0x00, 2, 5, 6}, {{4, 4, 4, 5, 6}}},
      {"a repeat past the row's end is dropped", 3, 2, {0x86, 3, 0x02, 8, 9, 0x82, 1}, {{3, 3, 3, 3}, {8, 9, 1, 1}}},
      {"pixels past the row's end are read and dropped", 2, 2, {0x05, 1, 2, 3, 4, 5, 0x83, 6}, {{1, 2, 3}, {6, 6, 6}}},
      {"a run of 127", 126, 1, {0xFF, 9}, {solid(127, 9)}},
      // The position counts in 8 bits: a run that takes it past 255 wraps it round to the row's
      // start, and the row goes on until the position reaches the width.
      {"the 8-bit position wraps round",
       249,
       2,
       {0xFF, 1, 0x82, 1, 0xFF, 2, 0x85, 7, 0xFF, 8, 0xF6, 8, 0xFF, 4, 0xFB, 4},
       {solid(5, 7) + solid(245, 8), solid(250, 4)}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    PicturePtr p =
        open(test::gfx_header(1, 1) + test::gfx_record(k.width_field, k.height, test::gfx_palette(), k.packed));
    mark_frame();
    p->show(1);
    std::uint16_t origin = static_cast<std::uint16_t>((100 - k.height / 2) * 320 + 160 - k.width_field / 2);
    EXPECT_EQ(frame_difference(expected_frame(origin, k.rows), frame()), "");
    EXPECT_EQ(p->width, k.width_field + 1);
    EXPECT_EQ(std::ftell(p->handle), static_cast<long>(8 + 8 + 768 + k.packed.size()));
  }
}

// Three images, each a solid 4 x 2 block of its own colour with a palette of its own; the first
// two records carry padding that only their size fields tell about.
Bytes three_images(std::uint8_t packing) {
  Bytes file = test::gfx_header(1, packing);
  for (std::uint8_t n = 1; n <= 3; ++n) {
    Bytes rows = packing == 0 ? solid(8, static_cast<std::uint8_t>(10 * n))
                              : Bytes{0x84, std::uint8_t(10 * n), 0x84, std::uint8_t(10 * n)};
    file = file + test::gfx_record(3, 2, test::gfx_palette(n), rows, n == 3 ? 0 : 5 * n);
  }
  return file;
}

TEST_F(PictureTest, ShowSkipsRecordsByTheirSizeFields) {
  const std::uint16_t origin = 99 * 320 + 159;
  struct Case {
    std::uint8_t n, image;
  };
  for (std::uint8_t packing : {0, 1})
    for (Case k : {Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{3, 3}}) {
      SCOPED_TRACE(testing::Message() << "packing " << int(packing) << ", image " << int(k.n));
      PicturePtr p = open(three_images(packing));
      // A show after another starts again from the first record.
      p->show(3);
      mark_frame();
      p->show(k.n);
      std::uint8_t colour = static_cast<std::uint8_t>(10 * k.image);
      EXPECT_EQ(frame_difference(expected_frame(origin, {solid(4, colour), solid(4, colour)}), frame()), "");
      EXPECT_EQ(Bytes(p->palette, p->palette + 768), test::gfx_palette(k.image));
    }
}

TEST_F(PictureTest, DrawImageGoesOnToTheNextRecord) {
  const std::uint16_t origin = 99 * 320 + 159;
  Bytes file = test::gfx_header(1, 0);
  for (std::uint8_t n = 1; n <= 3; ++n)
    file = file + test::gfx_record(3, 2, test::gfx_palette(n), solid(8, static_cast<std::uint8_t>(10 * n)));
  struct Case {
    const char* what;
    std::uint8_t show;  // 0: none
    int draws;
    std::uint8_t image;
  };
  const Case cases[] = {
      {"two draws from the start", 0, 2, 2},
      {"three draws from the start", 0, 3, 3},
      {"a draw after showing the first", 1, 1, 2},
      {"a draw after showing the second", 2, 1, 3},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    PicturePtr p = open(file);
    if (k.show) p->show(k.show);
    for (int i = 0; i < k.draws; ++i) {
      mark_frame();
      p->draw_image();
    }
    std::uint8_t colour = static_cast<std::uint8_t>(10 * k.image);
    EXPECT_EQ(frame_difference(expected_frame(origin, {solid(4, colour), solid(4, colour)}), frame()), "");
    EXPECT_EQ(Bytes(p->palette, p->palette + 768), test::gfx_palette(k.image));
  }
}

TEST_F(PictureTest, ImageNumberPastTheLastClearsTheScreenAndDrawsNothing) {
  for (std::uint8_t n : {4, 5, 255}) {
    SCOPED_TRACE(int(n));
    PicturePtr p = open(three_images(0));
    p->show(3);
    mark_frame();
    p->show(n);
    EXPECT_EQ(frame_difference(expected_frame(0, {}), frame()), "");
    // Nothing was read: the last image's fields and palette stay.
    EXPECT_EQ(Bytes(p->palette, p->palette + 768), test::gfx_palette(3));
    EXPECT_EQ(p->height, 2);
  }
}

TEST_F(PictureTest, OtherPackingsClearTheScreenAndDrawNothing) {
  for (std::uint8_t packing : {2, 3, 0x80, 0xFF}) {
    SCOPED_TRACE(int(packing));
    PicturePtr p = open(test::gfx_header(1, packing) + test::gfx_record(3, 2, test::gfx_palette(4), solid(8, 10)));
    mark_frame();
    p->show(1);
    EXPECT_EQ(frame_difference(expected_frame(0, {}), frame()), "");
    EXPECT_EQ(p->width, 3);  // the field as read: no rows were drawn to raise it
    EXPECT_EQ(Bytes(p->palette, p->palette + 768), test::gfx_palette(4));
  }
}

TEST_F(PictureTest, DamagedFilesAreReadSafely) {
  auto value = [](int x, int y) { return (x + 3 * y) % 251 + 1; };
  struct Case {
    const char* what;
    std::uint8_t packing;
    Bytes record;     // after the header
    std::size_t cut;  // bytes taken off the end of the file
    std::uint16_t origin;
    std::vector<Bytes> rows;  // as drawn
  };
  const Bytes palette = test::gfx_palette();
  std::vector<Bytes> two_and_a_half = image_rows(10, 3, value);
  two_and_a_half[2].resize(5);
  const Case cases[] = {
      {"raw: the file ends inside a row", 0, test::gfx_record(9, 4, palette, test::raw_rows(10, 4, value)), 15,
       98 * 320 + 156, two_and_a_half},
      {"raw: rows over the 800-byte line are drawn up to 320 pixels", 0,
       test::gfx_record(999, 3, palette, test::raw_rows(1000, 3, value)), 0,
       static_cast<std::uint16_t>(99 * 320 + 160 - 499), image_rows(1000, 3, value)},
      {"raw: rows between 320 and 800 pixels likewise", 0,
       test::gfx_record(399, 2, palette, test::raw_rows(400, 2, value)), 0,
       static_cast<std::uint16_t>(99 * 320 + 160 - 199), image_rows(400, 2, value)},
      {"raw: an image over 200 rows ends at row 200", 0,
       test::gfx_record(9, 300, palette, test::raw_rows(10, 300, value)), 0,
       static_cast<std::uint16_t>((100 - 150) * 320 + 156), image_rows(10, 200, value)},
      {"raw: a width field of 0xFFFF gives rows of no pixels",
       0,
       test::gfx_record(0xFFFF, 5, palette, solid(20, 9)),
       0,
       static_cast<std::uint16_t>(98 * 320 + 160 - 0x7FFF),
       {}},
      {"the file ends before the rows", 0, test::gfx_record(9, 4, palette, {}), 0, 98 * 320 + 156, {}},
      {"the file ends inside the palette", 0, test::gfx_record(9, 4, palette, {}), 600, 98 * 320 + 156, {}},
      {"the file ends inside the record's fields", 0, test::gfx_record(9, 4, palette, {}), 768 + 3, 0, {}},
      {"packed: wider than 255 pixels draws nothing",
       1,
       test::gfx_record(255, 2, palette, Bytes{0xFF, 1, 0xFF, 1, 0x82, 1, 0xFF, 1, 0xFF, 1, 0x82, 1}),
       0,
       static_cast<std::uint16_t>(99 * 320 + 160 - 127),
       {}},
      {"packed: an image over 200 rows ends at row 200", 1, test::gfx_record(3, 250, palette, Bytes(500, 0x84)), 0,
       static_cast<std::uint16_t>((100 - 125) * 320 + 159), std::vector<Bytes>(200, solid(4, 0x84))},
      {"packed: the file ends inside pixels as they stand",
       1,
       test::gfx_record(9, 3, palette, Bytes{0x8A, 5, 0x83, 6, 0x05, 1, 2}),
       0,
       99 * 320 + 156,
       {solid(10, 5), {6, 6, 6, 1, 2}}},
      {"packed: the file ends after a repeat's control byte",
       1,
       test::gfx_record(9, 3, palette, Bytes{0x8A, 5, 0x84, 6, 0x83}),
       0,
       99 * 320 + 156,
       {solid(10, 5), solid(4, 6)}},
      {"packed: the file ends between runs",
       1,
       test::gfx_record(9, 3, palette, Bytes{0x8A, 5, 0x84, 6}),
       0,
       99 * 320 + 156,
       {solid(10, 5), solid(4, 6)}},
      {"packed: the file ends after runs of no pixels",
       1,
       test::gfx_record(9, 3, palette, Bytes{0x8A, 5, 0x00, 0x80, 7}),
       0,
       99 * 320 + 156,
       {solid(10, 5)}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Bytes file = test::gfx_header(1, k.packing) + k.record;
    file.resize(file.size() - k.cut);
    PicturePtr p = open(file);
    mark_frame();
    p->show(1);
    EXPECT_EQ(frame_difference(expected_frame(k.origin, k.rows), frame()), "");
  }
}

TEST_F(PictureTest, AShortPaletteFillsWhatTheFileHolds) {
  Bytes file = test::gfx_header(1, 0) + test::gfx_record(1, 1, test::gfx_palette(3), solid(2, 1)) +
               test::gfx_record(1, 1, test::gfx_palette(7), {});
  file.resize(file.size() - 668);
  PicturePtr p = open(file);
  p->draw_image();
  p->draw_image();
  Bytes want = test::gfx_palette(7), old = test::gfx_palette(3);
  want.resize(100);
  want.insert(want.end(), old.begin() + 100, old.end());
  EXPECT_EQ(Bytes(p->palette, p->palette + 768), want);
}

TEST_F(PictureTest, AHostileSizeFieldSeeksPastTheEnd) {
  Bytes file = test::gfx_header(1, 0) + test::gfx_record(3, 2, test::gfx_palette(), solid(8, 10));
  for (int i = 0; i < 4; ++i) file[8 + i] = 0xFF;  // the first record's size: 0xFFFFFFFF
  file = file + test::gfx_record(3, 2, test::gfx_palette(), solid(8, 20));
  PicturePtr p = open(file);
  mark_frame();
  p->show(2);
  EXPECT_EQ(frame_difference(expected_frame(0, {}), frame()), "");
}

TEST_F(PictureTest, SetLevelSendsThePaletteScaled) {
  PicturePtr p = open(test::gfx_header(1, 0) + test::gfx_record(0, 1, test::gfx_palette(), solid(1, 1)));
  p->show(1);
  // The divisor is 64 while the highest level is 63: 63 shows 63/64 of each component.
  for (std::uint8_t level : {0, 1, 32, 63}) {
    SCOPED_TRACE(int(level));
    p->set_level(level);
    for (int i = 0; i < 256; ++i) {
      auto scale = [&](int k) { return static_cast<std::uint8_t>((((i + 21 * k) & 0x3F) * level) >> 6); };
      EXPECT_EQ(dac(i), (Rgb{scale(0), scale(1), scale(2)})) << "register " << i;
      EXPECT_EQ(p->scaled[3 * i + 2], scale(2)) << i;
    }
  }
  // A stored 63 shows as 62 at the top level.
  p->palette[3 * 5] = 63;
  p->set_level(63);
  EXPECT_EQ(dac(5).r, 62);
}

TEST(PictureFade, StepsThroughSixtyFourLevels) {
  struct Case {
    std::uint8_t direction;
    std::uint8_t ms;  // even: a snapshot half-way through each wait
  };
  for (Case k : {Case{1, 10}, Case{0, 10}, Case{0xFF, 4}, Case{0, 2}}) {
    SCOPED_TRACE(testing::Message() << "direction " << int(k.direction) << ", " << int(k.ms) << " ms");
    std::string script = "wait " + std::to_string(k.ms / 2) + " snap";
    for (int step = 1; step < 64; ++step) script += " wait " + std::to_string(k.ms) + " snap";
    test::HeadlessSession s(script);
    test::TempDir dir;
    pc::set_video_mode(0x13);
    Bytes palette = test::gfx_palette();
    palette[3 * 9] = 63;  // register 9's red
    std::string name = dir.write("fade.gfx", test::gfx_header(1, 0) + test::gfx_record(0, 1, palette, solid(1, 9)));
    PicturePtr p(new (std::nothrow) Picture(name.c_str()));
    p->show(1);
    std::uint64_t start = s.now_ms();
    p->fade(k.direction, k.ms);
    EXPECT_EQ(s.now_ms() - start, 64u * k.ms);  // a wait after every step, and no wait for retrace
    const auto& shots = s.host.snapshots();
    ASSERT_EQ(shots.size(), 64u);
    for (int step = 0; step < 64; ++step) {
      int level = k.direction ? step : 63 - step;
      EXPECT_EQ(shots[step].dac[9].r, (63 * level) >> 6) << "step " << step;
      EXPECT_EQ(shots[step].dac[200].b, (((200 + 42) & 0x3F) * level) >> 6) << "step " << step;
    }
    // Upwards a stored 63 ends as 62; downwards every register ends black.
    if (k.direction)
      EXPECT_EQ(s.machine.video().dac().reg(9).r, 62);
    else
      for (int i = 0; i < 256; ++i) EXPECT_EQ(s.machine.video().dac().reg(static_cast<std::uint8_t>(i)), Rgb{}) << i;
  }
}

TEST_F(PictureTest, TheImageShowsInItsColoursAfterAFadeUp) {
  Bytes palette(768, 0);
  palette[3 * 40] = 63;      // register 40: red
  palette[3 * 41 + 2] = 32;  // register 41: dark blue
  auto pixel = [](int x, int) { return x < 50 ? 40 : 41; };
  PicturePtr p = open(test::gfx_header(1, 0) + test::gfx_record(99, 50, palette, test::raw_rows(100, 50, pixel)));
  p->show(1);
  p->fade(1, 0);
  machine::Image image = machine::render(s.machine);
  ASSERT_EQ(image.width, 320);
  ASSERT_EQ(image.height, 200);
  EXPECT_EQ(image.rgb(110, 75), 0x000000u);  // left of the picture
  EXPECT_EQ(image.rgb(111, 75), std::uint32_t(machine::dac_to_8bit(62)) << 16);
  EXPECT_EQ(image.rgb(161, 124), std::uint32_t(machine::dac_to_8bit(31)));
  EXPECT_EQ(image.rgb(161, 125), 0x000000u);  // below it
}

}  // namespace
