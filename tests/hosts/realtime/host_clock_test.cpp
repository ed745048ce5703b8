// The host clock's one lag rule on a clock the test moves: a lag the program did not owe is
// forgiven, presenting time is owed and made up, and at most a second of it.
#include "hosts/realtime/host_clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace {

using hosts::realtime::HostClock;

class HostClockTest : public ::testing::Test {
 protected:
  std::shared_ptr<std::uint64_t> host_us = std::make_shared<std::uint64_t>(5000000);
  HostClock clock{[h = host_us] { return *h; }};
};

TEST_F(HostClockTest, ALagNotOwedIsForgiven) {
  *host_us += 300000;  // the host busy for 0.3 s while the program's clock stood at 0
  clock.settle(0);
  EXPECT_EQ(clock.now_us(), 0u);
  EXPECT_EQ(clock.raw_us(), 300000u);
  EXPECT_FALSE(clock.owes());
}

TEST_F(HostClockTest, ALagUnderTheLimitIsNotForgiven) {
  *host_us += 40000;
  clock.settle(0);
  EXPECT_EQ(clock.now_us(), 40000u);
}

TEST_F(HostClockTest, PresentingTimeIsOwedNotForgiven) {
  // 0.3 s spent presenting: the program is to make it up, so the clock keeps reading it.
  *host_us += 300000;
  clock.presented_for(300000);
  clock.settle(0);
  EXPECT_EQ(clock.now_us(), 300000u);
  EXPECT_TRUE(clock.owes());
  // Making up half of it: what is owed shrinks to the lag that is left, and is still owed.
  clock.settle(150000);
  EXPECT_EQ(clock.now_us(), 300000u);
  EXPECT_TRUE(clock.owes());
  clock.caught_up();
  EXPECT_FALSE(clock.owes());
}

TEST_F(HostClockTest, AtMostOneSecondOfPresentingIsOwed) {
  // A display stalled for 3 s: one second is owed, the other two forgiven like the host's.
  *host_us += 3000000;
  clock.presented_for(2000000);
  clock.presented_for(1000000);
  clock.settle(0);
  EXPECT_EQ(clock.now_us(), HostClock::max_owed_us);
  EXPECT_EQ(HostClock::max_owed_us, 1000000u);
  EXPECT_TRUE(clock.owes());
}

TEST_F(HostClockTest, OwedTimeBeyondTheLagIsForgivenWithTheRest) {
  // Owed 0.5 s, then a further 0.2 s not owed (the host busy): only that 0.2 s is forgiven.
  *host_us += 700000;
  clock.presented_for(500000);
  clock.settle(0);
  EXPECT_EQ(clock.now_us(), 500000u);
  EXPECT_EQ(clock.from_raw(clock.raw_us()), 500000u);
}

}  // namespace
