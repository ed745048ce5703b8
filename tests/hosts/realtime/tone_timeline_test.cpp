// The tone timeline's bound: a device that stops asking for samples leaves at most
// max_changes changes waiting, and those are the newest.
#include "hosts/realtime/tone_timeline.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using hosts::realtime::ToneTimeline;

constexpr int rate = 44100;

TEST(ToneTimelineBound, TheNewestChangesAreKeptWhenMoreThanTheBoundPileUp) {
  ToneTimeline timeline(rate, 1000);
  // 5000 changes 1 ms apart, each its own pitch, before the device asks for anything.
  constexpr std::uint32_t count = 5000;
  for (std::uint32_t i = 0; i < count; ++i) timeline.add(std::uint64_t{i} * 1000, 100 + i);
  ASSERT_EQ(ToneTimeline::max_changes, 4096u);
  const std::uint32_t first_kept = count - 4096;

  // The first change kept plays from silence at once, the anchor's lead after the first buffer.
  std::vector<std::int16_t> part(ToneTimeline::anchor_lead_ms * rate / 1000 + 2);
  timeline.render(part);
  EXPECT_EQ(timeline.wave().frequency(), 100 + first_kept);

  // Played out: the last change sounds last.
  std::vector<std::int16_t> rest(rate * 6);
  timeline.render(rest);
  EXPECT_EQ(timeline.wave().frequency(), 100 + count - 1);
}

}  // namespace
