// The raster hosts' presenter: it shows only what changed, hands the host the changed rows and
// rectangle of one picture kept from present to present, wakes for the phases that show, and
// allocates nothing a frame.
#include "hosts/realtime/raster_host.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "machine/crt.h"
#include "machine/machine.h"

// Every allocation of this test executable, counted, so that a test can see that a stretch of
// presents made none.
namespace {
std::atomic<std::uint64_t> allocations{0};
}  // namespace

void* operator new(std::size_t n) {
  ++allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using machine::Machine;
using machine::PixelRect;
using machine::crt::frame_start_us;

// A host on a clock that moves only in its sleeps; it keeps what it was handed.
class FakeRasterHost : public hosts::realtime::RasterHost {
 public:
  explicit FakeRasterHost(std::uint64_t* host_us)
      : RasterHost(hosts::realtime::HostClock([host_us] { return *host_us; })), host_us_(host_us) {}

  struct Shown {
    const std::uint8_t* pixels;
    int width, height;
    int rows;  // rows flagged changed
    PixelRect rect;
  };
  std::vector<Shown> shown;

  std::uint64_t wake_after(const Machine& m) const { return next_wake_us(m); }

 private:
  void pump(Machine&, std::int64_t timeout_us) override {
    if (timeout_us > 0) *host_us_ += static_cast<std::uint64_t>(timeout_us);
  }
  void show(const machine::Image& picture, const std::vector<bool>& changed_rows, const PixelRect& changed) override {
    int rows = 0;
    for (bool r : changed_rows) rows += r ? 1 : 0;
    shown.push_back({picture.rgba.data(), picture.width, picture.height, rows, changed});
  }

  std::uint64_t* host_us_;
};

class RasterHostTest : public ::testing::Test {
 protected:
  RasterHostTest() {
    host.shown.reserve(1000);  // what the test keeps must not count as the presenter's
    m.video().set_cursor_shape(0x2000);
  }
  std::uint64_t host_us = 0;
  FakeRasterHost host{&host_us};
  Machine m{host};
  void put_cell(int col, int row, std::uint8_t code, std::uint8_t attr) {
    m.video().text_memory()[row * 160 + col * 2] = code;
    m.video().text_memory()[row * 160 + col * 2 + 1] = attr;
  }
};

TEST_F(RasterHostTest, OnlyWhatChangedIsShownOfOnePictureKeptThroughout) {
  m.delay_ms(1);  // the first picture: all of it
  ASSERT_EQ(host.shown.size(), 1u);
  EXPECT_EQ(host.shown[0].rect, (PixelRect{0, 0, 720, 400}));
  EXPECT_EQ(host.shown[0].rows, 400);
  m.delay_ms(30);  // nothing changed: nothing shown
  EXPECT_EQ(host.shown.size(), 1u);
  EXPECT_EQ(host.presents(), 1u);

  put_cell(10, 3, 'A', 0x1F);
  m.delay_ms(15);
  ASSERT_EQ(host.shown.size(), 2u);
  EXPECT_EQ(host.shown[1].rect, (PixelRect{90, 48, 9, 16}));
  EXPECT_EQ(host.shown[1].rows, 16);
  EXPECT_EQ(host.shown[1].pixels, host.shown[0].pixels);  // drawn into the picture before

  // A change the monitor shows in no pixel (the DAC of a colour no cell uses) is looked at but
  // hands the host nothing.
  m.video().dac().set_reg(200, machine::Rgb{63, 0, 0});
  m.delay_ms(15);
  EXPECT_EQ(host.shown.size(), 2u);
  EXPECT_EQ(host.presents(), 3u);
}

TEST_F(RasterHostTest, PresentsAllocateNothingOnceThePictureExists) {
  m.delay_ms(20);
  m.video().text_memory()[1] = 0x8F;  // a blinking cell, so that phases change too
  m.delay_ms(20);
  const std::uint64_t before = allocations.load();
  const std::size_t shown_before = host.shown.size();
  for (int i = 0; i < 200; ++i) {
    put_cell(i % 80, 5, static_cast<std::uint8_t>('a' + i % 26), 0x07);
    m.delay_ms(15);
  }
  EXPECT_GE(host.shown.size(), shown_before + 190);
  EXPECT_EQ(allocations.load(), before);
}

TEST_F(RasterHostTest, ItWakesForThePhasesOfWhatItShows) {
  m.delay_ms(1);
  EXPECT_EQ(host.wake_after(m), hosts::realtime::never);  // nothing blinks, no cursor
  m.video().set_cursor_shape(0x0B0C);
  m.delay_ms(20);  // frame 1: the cursor on until frame 8
  EXPECT_EQ(host.wake_after(m), frame_start_us(8));
  m.video().set_cursor_shape(0x0F00);  // a start past the end: no cursor to blink
  m.delay_ms(20);
  EXPECT_EQ(host.wake_after(m), hosts::realtime::never);
}

}  // namespace
