// The kit's readers take only regular files: a named pipe with no writer, a folder or a device in
// place of the file reads as a missing file does, and no read waits for ever.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "kit/fonts.h"
#include "kit/palette.h"
#include "kit/pictures.h"
#include "tests/support/headless_session.h"
#include "tests/support/temp_dir.h"

namespace {

// A pipe with no writer (opening it for reading used to wait for one for ever), a folder, a device
// that never ends, and one that ends at once.
class NotAFile : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    alarm(20);  // a reader that blocks ends the run instead of hanging it
    std::string kind = GetParam();
    if (kind == "pipe") {
      ASSERT_EQ(mkfifo(dir.file("x").c_str(), 0600), 0);
      path = dir.file("x");
    } else if (kind == "folder") {
      ASSERT_EQ(mkdir(dir.file("x").c_str(), 0700), 0);
      path = dir.file("x");
    } else {
      path = kind;
    }
  }
  void TearDown() override { alarm(0); }

  test::TempDir dir;
  std::string path;
};

TEST_P(NotAFile, FontFileLoadsNothing) {
  test::HeadlessSession s;
  const std::uint32_t generation = s.machine.video().font().generation();
  load_font_file(path.c_str());
  EXPECT_EQ(s.machine.video().font().generation(), generation);
}

TEST_P(NotAFile, PaletteLoadKeepsItsEntries) {
  test::HeadlessSession s;
  std::unique_ptr<Palette> p(new (std::nothrow) Palette(16));
  std::fill(p->entries, p->entries + 768, 0xAA);
  p->load(path.c_str());
  EXPECT_TRUE(std::all_of(p->entries, p->entries + 768, [](std::uint8_t b) { return b == 0xAA; }));
}

TEST_P(NotAFile, PictureHasNoFileAndDrawsNothing) {
  test::HeadlessSession s;
  std::unique_ptr<Picture> p(new (std::nothrow) Picture(path.c_str()));
  EXPECT_EQ(p->handle, nullptr);
  EXPECT_EQ(p->status, 0);
  std::fill(pc::frame_buffer(), pc::frame_buffer() + 0x10000, 0xEE);
  p->show(1);
  // A missing file's picture clears the shown part of the screen and nothing more.
  EXPECT_TRUE(std::all_of(pc::frame_buffer(), pc::frame_buffer() + 64000, [](std::uint8_t b) { return b == 0; }));
  EXPECT_TRUE(
      std::all_of(pc::frame_buffer() + 64000, pc::frame_buffer() + 0x10000, [](std::uint8_t b) { return b == 0xEE; }));
}

INSTANTIATE_TEST_SUITE_P(Kinds, NotAFile, ::testing::Values("pipe", "folder", "/dev/urandom", "/dev/null"),
                         [](const ::testing::TestParamInfo<const char*>& p) {
                           std::string n = p.param;
                           return n == "/dev/urandom" ? std::string("endless_device")
                                  : n == "/dev/null"  ? std::string("empty_device")
                                                      : n;
                         });

}  // namespace
