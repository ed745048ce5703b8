// The real-time loop on a host whose clock the test holds: waits land on their time, presents
// come at most once a frame, a lag is forgiven, a slow present never slows the program, a declined
// present is made good, and a key read returns for a key or a break.
#include "hosts/realtime/realtime_host.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <vector>

#include "machine/crt.h"
#include "machine/machine.h"
#include "machine/session.h"

namespace {

using machine::Machine;
using machine::crt::frame_at;

// A host on a clock that moves only when the test's host lets time pass: in a sleep, or in a
// present that costs time.
class FakeHost : public hosts::realtime::RealtimeHost {
 public:
  struct Input {
    std::uint64_t at_us;  // host time it arrives
    std::uint8_t byte;    // 0: Ctrl+Break
  };

  explicit FakeHost(std::uint64_t* host_us)
      : RealtimeHost(hosts::realtime::HostClock([host_us] { return *host_us; })), host_us_(host_us) {}

  std::uint64_t present_cost_us = 0;
  bool busy = false;                                  // declines presents
  std::uint64_t jump_at_us = hosts::realtime::never;  // the host stops here for jump_us
  std::uint64_t jump_us = 0;
  std::deque<Input> inputs;
  std::vector<std::uint64_t> presented;  // machine time of each picture taken
  int unlimited_sleeps = 0;
  int pumps = 0;
  int sleeps = 0;               // pumps that may wait
  std::uint64_t run_ahead = 0;  // how far a wait may end past the host's clock
  std::uint64_t frame_us = 0;   // a sleep ends at the first of the host's frames after its time

  void drained() {
    busy = false;
    present_soon();
  }

 private:
  void pump(Machine& m, std::int64_t timeout_us) override {
    ++pumps;
    if (timeout_us != 0) ++sleeps;
    std::uint64_t until = timeout_us < 0 ? hosts::realtime::never : *host_us_ + static_cast<std::uint64_t>(timeout_us);
    if (timeout_us < 0) ++unlimited_sleeps;
    if (frame_us && timeout_us > 0) until = (until + frame_us - 1) / frame_us * frame_us;
    if (!inputs.empty() && inputs.front().at_us <= until) until = std::max(*host_us_, inputs.front().at_us);
    if (until == hosts::realtime::never) throw machine::RunStopped{9};  // would sleep for ever
    if (*host_us_ < jump_at_us && until >= jump_at_us) {
      until += jump_us;
      jump_at_us = hosts::realtime::never;
    }
    *host_us_ = std::max(*host_us_, until);
    while (!inputs.empty() && inputs.front().at_us <= *host_us_) {
      if (inputs.front().byte == 0)
        m.keyboard().request_break();
      else
        m.keyboard().push(inputs.front().byte);
      inputs.pop_front();
    }
  }
  std::uint64_t run_ahead_us() const override { return run_ahead; }
  bool present(Machine& m) override {
    if (busy) return false;
    presented.push_back(m.now_us());
    *host_us_ += present_cost_us;
    return true;
  }

  std::uint64_t* host_us_;
};

class RealtimeHostTest : public ::testing::Test {
 protected:
  std::uint64_t host_us = 1000000;  // any start: the clock counts from its making
  FakeHost host{&host_us};
  Machine m{host};
  // Host time since the clock was made.
  std::uint64_t host_elapsed() const { return host.clock().raw_us(); }
};

TEST_F(RealtimeHostTest, AWaitSleepsUntilItsTimeAndLandsExactlyThere) {
  host.wait_until(m, 12345);
  EXPECT_EQ(m.now_us(), 12345u);
  EXPECT_EQ(host_elapsed(), 12345u);
  EXPECT_EQ(host.presented.size(), 1u);  // the first frame's picture, at the start of the wait
}

TEST_F(RealtimeHostTest, ManyShortWaitsPresentAtMostOnceAFrame) {
  for (int i = 0; i < 300; ++i) m.delay_ms(1);
  EXPECT_EQ(m.now_us(), 300000u);
  const std::uint64_t frames = frame_at(m.now_us()) + 1;
  EXPECT_LE(host.presented.size(), frames);
  EXPECT_GE(host.presented.size(), frames - 1);
  for (std::size_t i = 1; i < host.presented.size(); ++i)
    EXPECT_LT(frame_at(host.presented[i - 1]), frame_at(host.presented[i])) << "two pictures in one frame";
}

TEST_F(RealtimeHostTest, AHostThatShowsPicturesAtItsFramesSleepsAtMostOnceAFrameAndKeepsThePace) {
  // The browser's way: a sleep ends at an animation frame, and a wait may end up to a frame ahead.
  constexpr std::uint64_t animation_frame_us = 16667;
  host.run_ahead = animation_frame_us;
  host.frame_us = animation_frame_us;
  std::uint64_t furthest_ahead = 0;
  for (int i = 0; i < 300; ++i) {
    m.delay_ms(7);
    ASSERT_EQ(m.now_us(), 7000u * (i + 1));  // each wait lands exactly on its time
    const std::uint64_t host_now = host.clock().now_us();
    if (m.now_us() > host_now) furthest_ahead = std::max(furthest_ahead, m.now_us() - host_now);
    ASSERT_GE(host_now + animation_frame_us, m.now_us()) << "ran more than a frame ahead";
  }
  // The host's clock kept up with the machine's, and was slept on once a frame at most, where
  // one sleep a wait would be 300.
  EXPECT_GE(host_elapsed() + animation_frame_us, m.now_us());
  EXPECT_LE(host.sleeps, static_cast<int>(host_elapsed() / animation_frame_us) + 1);
  EXPECT_GT(furthest_ahead, 0u);
  // Pictures still come once a frame of the machine's clock.
  for (std::size_t i = 1; i < host.presented.size(); ++i)
    EXPECT_LT(frame_at(host.presented[i - 1]), frame_at(host.presented[i])) << "two pictures in one frame";
  EXPECT_GE(host.presented.size(), frame_at(m.now_us()) - 1);
}

TEST_F(RealtimeHostTest, ALongLagIsForgivenAndAShortOneMadeUp) {
  // The host stops for 300 ms inside a wait: the program is let off the lag.
  host.jump_at_us = host_us + 5000;
  host.jump_us = 300000;
  host.wait_until(m, 10000);
  EXPECT_EQ(m.now_us(), 10000u);
  EXPECT_EQ(host.clock().now_us(), 10000u);
  host.wait_until(m, 20000);  // then time runs as before: a 10 ms wait sleeps 10 ms
  EXPECT_EQ(host.clock().now_us(), 20000u);

  // 30 ms late is within the rule: the next wait ends at once and the program catches up.
  host.jump_at_us = host_us + 5000;
  host.jump_us = 30000;
  host.wait_until(m, 30000);
  const std::uint64_t late_host = host.clock().now_us();
  EXPECT_GT(late_host, 50000u);
  host.wait_until(m, 40000);
  EXPECT_EQ(host.clock().now_us(), late_host);  // no sleep
  EXPECT_EQ(m.now_us(), 40000u);
}

TEST_F(RealtimeHostTest, ASlowPresentNeverSlowsTheProgram) {
  // Each picture takes 60 ms to show, longer than the lag rule forgives: the program's second of
  // 5 ms waits still takes a second of the host's time, with pictures dropped meanwhile.
  host.present_cost_us = 60000;
  std::uint8_t row = 0;
  for (int i = 0; i < 200; ++i) {
    m.video().text_memory()[0] = row++;
    m.delay_ms(5);
  }
  EXPECT_EQ(m.now_us(), 1000000u);
  EXPECT_LE(host.clock().now_us(), 1000000u + 60000u);      // late by the last picture at most
  EXPECT_EQ(host.clock().raw_us(), host.clock().now_us());  // nothing forgiven: the time was made up
  EXPECT_GE(host.presented.size(), 10u);
  EXPECT_LE(host.presented.size(), 17u);  // at most one a 60 ms
}

TEST_F(RealtimeHostTest, AProgramSlowerThanItsWaitsIsStillShown) {
  // The program's own work between its 50 ms waits takes 70 ms of the host (a loaded machine), so
  // it never gets back on time to make up what presenting costs: the screen must not freeze.
  host.present_cost_us = 5000;
  std::uint8_t row = 0;
  for (int i = 0; i < 40; ++i) {
    m.video().text_memory()[0] = row++;
    host_us += 70000;
    m.delay_ms(50);
  }
  ASSERT_GE(host.presented.size(), 2u);
  for (std::size_t i = 1; i < host.presented.size(); ++i)
    EXPECT_LE(host.presented[i] - host.presented[i - 1], 150000u) << "no picture for longer than that";
  EXPECT_LE(m.now_us() - host.presented.back(), 150000u);
}

TEST_F(RealtimeHostTest, ADeclinedPresentIsMadeGoodWhenTheHostCanTakeThePicture) {
  host.busy = true;
  host.wait_until(m, 5000);
  EXPECT_TRUE(host.presented.empty());
  host.drained();
  host.wait_until(m, 6000);  // the same frame: shown at once all the same
  ASSERT_EQ(host.presented.size(), 1u);
  EXPECT_EQ(frame_at(host.presented[0]), frame_at(5000));
}

TEST_F(RealtimeHostTest, AKeyReadSleepsUntilAKeyWithoutWakingOtherwise) {
  host.inputs.push_back({host_us + 2000000, 'k'});
  m.delay_ms(1);  // the first frame presented
  const int before = host.pumps;
  EXPECT_EQ(m.dos_read_key(true), 'k');
  EXPECT_EQ(host.unlimited_sleeps, 1);
  // Once to the next frame (the read came in a presented frame), a look at that frame's present,
  // the sleep for the key, and a look at the present after it.
  EXPECT_LE(host.pumps - before, 4);
  EXPECT_EQ(host_elapsed(), 2000000u);
  EXPECT_EQ(m.now_us(), 2000000u);
}

TEST_F(RealtimeHostTest, ABreakFlaggedDuringAKeyReadEndsItAtOnce) {
  host.inputs.push_back({host_us + 500000, 0});
  EXPECT_THROW(m.dos_read_key(true), machine::ProgramBreak);
  EXPECT_EQ(host_elapsed(), 500000u);
}

TEST_F(RealtimeHostTest, AReadWithoutTheBreakCheckWaitsForItsKeyPastAPendingBreak) {
  m.keyboard().request_break();
  host.inputs.push_back({host_us + 300000, 'z'});
  EXPECT_EQ(m.dos_read_key(false), 'z');
  EXPECT_LE(host.pumps, 4);  // slept until the key: no spinning on the break
}

TEST_F(RealtimeHostTest, TheKeyWantedHookRunsAtChecksAndOnceAReadBeforeItSleeps) {
  std::vector<bool> calls;
  host.on_key_wanted([&](Machine&, bool must_wait) {
    calls.push_back(must_wait);
    if (must_wait) host.inputs.push_back({host_us + 1000, 'q'});
  });
  EXPECT_EQ(m.dos_key_status(), 0);
  EXPECT_EQ(m.dos_read_key(true), 'q');
  EXPECT_EQ(calls, (std::vector<bool>{false, true}));
}

TEST_F(RealtimeHostTest, TypedKeysComeTheFirstAtTheFirstLookThenOneAtEachReadThatFindsNone) {
  pc::Session session(m);  // the BIOS's keyboard handler, which takes the keys, is the PC's code
  host.type_at_key_waits({"Space", "PageDown", "NoSuchKey", "Enter"});
  EXPECT_EQ(m.dos_key_status(), 0xFF);  // the first look for a key types the first
  EXPECT_EQ(m.dos_key_status(), 0xFF);  // and no more: it is still there
  EXPECT_EQ(m.dos_read_key(true), ' ');
  EXPECT_EQ(m.dos_key_status(), 0);  // a later look types nothing
  const int sleeps = host.sleeps;
  EXPECT_EQ(m.dos_read_key(true), 0);  // PgDn, an extended key: 0 and its scan code
  EXPECT_EQ(m.dos_read_key(true), 0x51);
  EXPECT_EQ(m.dos_read_key(true), '\r');  // a name no key has is left out
  EXPECT_EQ(host.sleeps, sleeps);         // each typed key read at once
  // None left: the read waits for the person's key.
  host.inputs.push_back({host_us + 500000, 'q'});
  EXPECT_EQ(m.dos_read_key(true), 'q');
  EXPECT_EQ(host.unlimited_sleeps, 1);
}

}  // namespace
