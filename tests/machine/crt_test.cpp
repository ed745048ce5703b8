#include <gtest/gtest.h>

#include "machine/crt.h"
#include "tests/support/headless_session.h"

namespace {

using namespace machine::crt;

TEST(Crt, RetraceBitOverOneFrame) {
  // Walk one frame microsecond by microsecond: retrace is one run of lines 412-413, inside the
  // blanked part, and the display is blanked from line 400 on.
  std::uint64_t frame_us = frame_ns / 1000;
  int retrace_runs = 0;
  std::uint64_t retrace_us = 0;
  bool was = false;
  for (std::uint64_t t = 0; t < frame_us; ++t) {
    std::uint8_t s = status_at(t);
    bool on = s & status_retrace;
    if (on) {
      ++retrace_us;
      EXPECT_TRUE(s & status_blanked) << t;
    }
    if (on && !was) ++retrace_runs;
    was = on;
  }
  EXPECT_EQ(retrace_runs, 1);
  EXPECT_NEAR(static_cast<double>(retrace_us), 63.5, 1.0);
  EXPECT_TRUE(status_at(12800) & status_blanked);  // line 402
  EXPECT_FALSE(status_at(12800) & status_retrace);
  EXPECT_FALSE(status_at(100 * line_ns / 1000 + 2) & status_blanked);                    // early in a visible line
  EXPECT_TRUE(status_at((100 * line_ns + 90 * line_ns / 100) / 1000) & status_blanked);  // its right border
}

TEST(Crt, NextRetraceIsInsideTheRetrace) {
  for (std::uint64_t t : {0ull, 5000ull, 13091ull, 13100ull, 14000ull, 14267ull, 1000000ull}) {
    std::uint64_t r = next_retrace_us(t);
    EXPECT_GE(r, t);
    EXPECT_TRUE(status_at(r) & status_retrace) << t;
    EXPECT_LT(r - t, frame_ns / 1000 + 1) << t;
  }
  // During a retrace it is now.
  std::uint64_t in = retrace_start_ns / 1000 + 10;
  EXPECT_EQ(next_retrace_us(in), in);
}

TEST(Crt, StatusPortWaitsForRetraceWithoutSpinning) {
  test::HeadlessSession s;
  s.machine.advance_to(1000);  // visible area
  int reads = 0;
  while (!(pc::inp(0x3DA) & 0x08)) ++reads;
  EXPECT_LE(reads, 8);  // a few reads in horizontal blanking at most, then one blocks
  EXPECT_TRUE(status_at(s.machine.now_us()) & status_retrace);
  // Waiting for the end of the retrace runs on the port's own microsecond per read.
  std::uint64_t start = s.machine.now_us();
  while (pc::inp(0x3DA) & 0x08) {
  }
  EXPECT_LE(s.machine.now_us() - start, 65u);
  // One frame later the next retrace.
  std::uint64_t first = start;
  while (!(pc::inp(0x3DA) & 0x08)) {
  }
  EXPECT_NEAR(static_cast<double>(s.machine.now_us() - first), frame_ns / 1000.0, 70.0);
}

}  // namespace
