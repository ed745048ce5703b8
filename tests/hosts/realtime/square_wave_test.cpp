// The speaker's square wave as samples: period and amplitude from the frequency, silence,
// changes at the wave's edges, and the timeline that places the machine's changes in samples.
#include "hosts/realtime/square_wave.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "hosts/realtime/tone_timeline.h"

namespace {

using hosts::realtime::SquareWave;
using hosts::realtime::ToneTimeline;

constexpr std::int16_t amp = 1000;

std::vector<std::int16_t> take(SquareWave& w, std::size_t n) {
  std::vector<std::int16_t> out(n, 12345);
  w.render(out);
  return out;
}

// n samples of level (+1, -1, 0) times the amplitude.
std::vector<std::int16_t> run(int level, std::size_t n) {
  return std::vector<std::int16_t>(n, static_cast<std::int16_t>(level * amp));
}

std::vector<std::int16_t> cat(std::initializer_list<std::vector<std::int16_t>> parts) {
  std::vector<std::int16_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST(SquareWave, PeriodAndAmplitudeFromTheFrequency) {
  SquareWave w(44100, amp);
  EXPECT_DOUBLE_EQ(w.half_period(441), 50.0);
  w.set_frequency(441);
  EXPECT_EQ(w.frequency(), 441u);
  EXPECT_EQ(take(w, 300), cat({run(1, 50), run(-1, 50), run(1, 50), run(-1, 50), run(1, 50), run(-1, 50)}));
}

TEST(SquareWave, SilenceIsZeroAndTheWaveStartsHighAtOnce) {
  SquareWave w(44100, amp);
  EXPECT_EQ(take(w, 10), run(0, 10));
  w.set_frequency(4410);  // half period 5
  EXPECT_EQ(take(w, 10), cat({run(1, 5), run(-1, 5)}));
}

TEST(SquareWave, AToneThatDoesNotDivideTheRateKeepsItsPitchAndHasNoOffset) {
  SquareWave w(44100, amp);
  w.set_frequency(1000);  // 22.05 samples a half period
  const std::vector<std::int16_t> s = take(w, 44100);
  long long sum = 0;
  int edges = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    ASSERT_LE(std::abs(s[i]), amp);
    sum += s[i];
    if (i > 0 && (s[i] > 0) != (s[i - 1] > 0)) ++edges;
  }
  EXPECT_NEAR(edges, 2000, 1);                        // 1000 periods in a second
  EXPECT_LT(std::llabs(sum) / 44100.0, amp / 100.0);  // no DC to speak of
  EXPECT_EQ(s[0], amp);
  EXPECT_EQ(s[22], static_cast<std::int16_t>(-0.9 * amp));  // the edge falls inside sample 22
}

TEST(SquareWave, ANewFrequencyWaitsForTheNextEdge) {
  SquareWave w(44100, amp);
  w.set_frequency(441);  // half period 50
  std::vector<std::int16_t> s = take(w, 20);
  w.set_frequency(882);  // half period 25, from sample 50 on
  EXPECT_EQ(w.frequency(), 441u);
  const std::vector<std::int16_t> rest = take(w, 130);
  s.insert(s.end(), rest.begin(), rest.end());
  EXPECT_EQ(s, cat({run(1, 50), run(-1, 25), run(1, 25), run(-1, 25), run(1, 25)}));
  EXPECT_EQ(w.frequency(), 882u);
}

TEST(SquareWave, SilenceWaitsForTheNextEdgeToo) {
  SquareWave w(44100, amp);
  w.set_frequency(441);
  std::vector<std::int16_t> s = take(w, 60);
  w.set_frequency(0);
  const std::vector<std::int16_t> rest = take(w, 60);
  s.insert(s.end(), rest.begin(), rest.end());
  EXPECT_EQ(s, cat({run(1, 50), run(-1, 50), run(0, 20)}));
  EXPECT_EQ(w.frequency(), 0u);
}

TEST(SquareWave, TonesTheSamplesCannotCarryAreSilent) {
  SquareWave w(44100, amp);
  w.set_frequency(22050);
  EXPECT_EQ(take(w, 10), run(0, 10));
  w.set_frequency(1193182);
  EXPECT_EQ(take(w, 10), run(0, 10));
}

TEST(SquareWave, TheSpeakerPlaysAtAModestLevel) {
  EXPECT_GT(hosts::realtime::speaker_amplitude, 1000);
  EXPECT_LE(hosts::realtime::speaker_amplitude, 32767 / 8);
}

// A timeline at 1000 samples a second: one sample is one millisecond, and the first change
// plays `lead` samples after the start of the buffer being filled.
constexpr std::size_t lead = ToneTimeline::anchor_lead_ms;

std::vector<std::int16_t> take(ToneTimeline& t, std::size_t n) {
  std::vector<std::int16_t> out(n, 12345);
  t.render(out);
  return out;
}

TEST(ToneTimeline, ChangesKeepTheirMachineTimeSpacing) {
  ToneTimeline t(1000, amp);
  const std::uint64_t t0 = 7000000;  // any start: the first change is played a lead from now
  t.add(t0, 100);                    // half period 5
  t.add(t0 + 20000, 50);             // 20 samples on, an edge: half period 10 from there
  t.add(t0 + 40000, 0);              // 40 samples on, an edge: silence
  EXPECT_EQ(take(t, lead + 50),
            cat({run(0, lead), run(1, 5), run(-1, 5), run(1, 5), run(-1, 5), run(1, 10), run(-1, 10), run(0, 10)}));
}

TEST(ToneTimeline, AChangeBetweenEdgesTakesEffectAtTheNextEdge) {
  ToneTimeline t(1000, amp);
  t.add(0, 100);
  t.add(12000, 0);  // 12 samples on is inside the third half period
  EXPECT_EQ(take(t, lead + 20), cat({run(0, lead), run(1, 5), run(-1, 5), run(1, 5), run(0, 5)}));
}

TEST(ToneTimeline, ChangesAcrossBuffersLandOnTheirSamples) {
  ToneTimeline t(1000, amp);
  t.add(0, 100);
  t.add(30000, 0);
  std::vector<std::int16_t> s;
  for (int i = 0; i < 8; ++i) {
    const std::vector<std::int16_t> part = take(t, 10);
    s.insert(s.end(), part.begin(), part.end());
  }
  EXPECT_EQ(s, cat({run(0, lead), run(1, 5), run(-1, 5), run(1, 5), run(-1, 5), run(1, 5), run(-1, 5),
                    run(0, 80 - lead - 30)}));
  EXPECT_EQ(t.samples_rendered(), 80u);
}

TEST(ToneTimeline, TheFirstChangePlaysALeadAfterTheBufferBeingFilled) {
  ToneTimeline t(1000, amp);
  EXPECT_EQ(take(t, 30), run(0, 30));
  t.add(123456, 100);
  EXPECT_EQ(take(t, lead + 10), cat({run(0, lead), run(1, 5), run(-1, 5)}));
}

TEST(ToneTimeline, TheLeadAbsorbsADeviceRunningAhead) {
  // The device asks for buffers faster than the machine's time passes (a burst): a change made
  // 12 ms after the first, when the device has already taken 30 samples, still lands 12 samples
  // after the first.
  ToneTimeline t(1000, amp);
  t.add(0, 100);
  EXPECT_EQ(take(t, 10), run(0, 10));
  EXPECT_EQ(take(t, 10), run(0, 10));
  EXPECT_EQ(take(t, 10), cat({run(0, 5), run(1, 5)}));
  t.add(12000, 0);
  EXPECT_EQ(take(t, 20), cat({run(-1, 5), run(1, 5), run(0, 10)}));
}

TEST(ToneTimeline, ALateChangePlaysALeadFromNow) {
  ToneTimeline t(1000, amp);
  t.add(0, 100);
  EXPECT_EQ(take(t, lead + 20), cat({run(0, lead), run(1, 5), run(-1, 5), run(1, 5), run(-1, 5)}));
  t.add(2000, 50);  // belonged 2 samples after the first, which has been played: a lead from here
  EXPECT_EQ(take(t, lead + 20),
            cat({run(1, 5), run(-1, 5), run(1, 5), run(-1, 5), run(1, 5), run(-1, 10), run(1, 10)}));
}

TEST(ToneTimeline, AChangeTooFarAheadOrLongAfterTheLastIsAnchoredAnew) {
  ToneTimeline t(1000, amp);
  t.add(0, 100);
  take(t, lead + 12);  // into the third half period
  // 500 ms ahead of the anchor is more than the lead a device keeps: played a lead from now.
  t.add(500000, 0);
  EXPECT_EQ(take(t, lead + 10), cat({run(1, 3), run(-1, 5), run(1, 5), run(-1, 5), run(1, 5), run(-1, 5), run(0, 7)}));
  // Two seconds after the last change: a new anchor, a lead from now.
  t.add(2500000, 100);
  EXPECT_EQ(take(t, lead + 10), cat({run(0, lead), run(1, 5), run(-1, 5)}));
}

}  // namespace
