/*
 * Plays short key scripts to a headless host and checks which keys a program gets, when the clock
 * moves and which snapshots are kept. Each test builds a session from a script and sometimes a
 * time limit in milliseconds, makes the pc calls a program would make, then looks at the host's
 * snapshots and the machine's clock and keyboard. The clock is the machine's own, so the expected
 * times are exact.
 */
#include <gtest/gtest.h>

#include "tests/support/headless_session.h"

namespace {

// One string holds both reason and time, so a single comparison checks order, cause and clock: a
// snap at 40000 us reads "snap@40".
std::vector<std::string> whys(const test::HeadlessSession& s) {
  std::vector<std::string> out;
  for (const auto& snap : s.host.snapshots()) out.push_back(snap.why + "@" + std::to_string(snap.t_us / 1000));
  return out;
}

// The second read rests at 100, then the clock moves on to 250, when "x" is due. The third rests
// at 250 and, with the script used up, stops the run.
TEST(Headless, EveryKeyReadWithAnEmptyQueueRestsFirst) {
  test::HeadlessSession s("Enter wait 250 \"x\"");
  EXPECT_EQ(pc::dos_read_key(), 13);
  pc::delay(100);
  EXPECT_EQ(pc::dos_read_key(), 'x');
  EXPECT_EQ(s.now_ms(), 250u);  // the item's time is counted from when Enter was taken
  EXPECT_THROW(pc::dos_read_key(), machine::RunStopped);
  EXPECT_EQ(whys(s), (std::vector<std::string>{"rest@0", "rest@100", "rest@250"}));
}

// Up is two bytes, 0 and then 0x48. The first read finds the queue empty and rests; the second
// finds 0x48 waiting, so there is one snapshot.
TEST(Headless, QueuedKeysAreReadWithoutASnapshot) {
  test::HeadlessSession s("Up");
  EXPECT_EQ(pc::dos_read_key(), 0);
  EXPECT_EQ(pc::dos_read_key(), 0x48);
  EXPECT_EQ(s.host.snapshots().size(), 1u);
}

// "a" and "b" are both due at 0, yet each check moves only one into the queue. Nothing here reads
// a key, so the count only grows.
TEST(Headless, StatusChecksQueueOneDueKeyEach) {
  test::HeadlessSession s("\"a\" \"b\" wait 30 \"c\"");
  EXPECT_EQ(pc::dos_key_status(), 0xFF);  // "a" was due at 0
  EXPECT_EQ(s.machine.keyboard().queued(), 1u);
  EXPECT_EQ(pc::dos_key_status(), 0xFF);  // "b" joins it
  EXPECT_EQ(s.machine.keyboard().queued(), 2u);
  pc::delay(20);
  pc::dos_key_status();
  EXPECT_EQ(s.machine.keyboard().queued(), 2u);  // "c" is due at 30
  pc::delay(10);
  pc::dos_key_status();
  EXPECT_EQ(s.machine.keyboard().queued(), 3u);
  EXPECT_TRUE(s.host.snapshots().empty());
}

TEST(Headless, SnapsComeAtTheFirstPointThatLetsTimePass) {
  test::HeadlessSession s("wait 40 snap wait 10 snap Esc");
  pc::delay(30);  // before the first snap's time
  EXPECT_TRUE(s.host.snapshots().empty());
  pc::delay(100);  // both snaps fall inside this delay, each at its own time
  EXPECT_EQ(whys(s), (std::vector<std::string>{"snap@40", "snap@50"}));
  EXPECT_EQ(s.now_ms(), 130u);
  // Esc was due at 50, but the queue is still empty at the read, so a rest is recorded at 130.
  EXPECT_EQ(pc::dos_read_key(), 27);
  EXPECT_EQ(whys(s), (std::vector<std::string>{"snap@40", "snap@50", "rest@130"}));
}

// The second read rests at 0 before the clock runs on to the snap at 500; only then does the run
// stop.
TEST(Headless, SnapsAfterTheLastKeyAreTakenWhileTheProgramWaits) {
  test::HeadlessSession s("Esc wait 500 snap");
  EXPECT_EQ(pc::dos_read_key(), 27);
  EXPECT_THROW(pc::dos_read_key(), machine::RunStopped);
  EXPECT_EQ(whys(s), (std::vector<std::string>{"rest@0", "rest@0", "snap@500"}));
}

TEST(Headless, WithEndOnPollAStatusCheckAfterTheScriptEndsTheRun) {
  test::HeadlessSession s("wait 40 snap \"a\"");
  s.host.end_on_poll(true);
  pc::delay(50);
  EXPECT_EQ(pc::dos_key_status(), 0xFF);  // "a" is queued: the script is used up only now
  // The key is already queued, so this read adds no rest to the list.
  EXPECT_EQ(pc::dos_read_key(), 'a');
  pc::delay(10);
  try {
    pc::dos_key_status();
    FAIL() << "no stop";
  } catch (const machine::RunStopped& stop) {
    EXPECT_EQ(stop.status, 0);
  }
  EXPECT_EQ(whys(s), (std::vector<std::string>{"snap@40", "end@60"}));
}

TEST(Headless, WithoutEndOnPollStatusChecksGoOnPastTheScript) {
  test::HeadlessSession s("");
  for (int i = 0; i < 100; ++i) {
    pc::dos_key_status();
    pc::delay(10);
  }
  EXPECT_EQ(s.now_ms(), 1000u);
  EXPECT_TRUE(s.host.snapshots().empty());
}

// 999 ms is inside the limit and 2 more make 1001, past it. Status 2 tells this stop from the end
// on a poll, which gives 0.
TEST(Headless, TimeLimitStopsTheRunWithStatusTwo) {
  test::HeadlessSession s("", 1000);
  pc::delay(999);
  try {
    pc::delay(2);
    FAIL() << "no stop";
  } catch (const machine::RunStopped& stop) {
    EXPECT_EQ(stop.status, 2);
  }
  EXPECT_NE(s.host.stop_message().find("1000 ms"), std::string::npos);
}

TEST(Headless, ATimeLimitTooLargeForTheClockIsTheLargestThereIs) {
  // 2^64 / 1000 + 1 ms wrapped to a limit of 0 ms, which stopped the first delay.
  test::HeadlessSession s("", 18446744073709552u);
  // In microseconds the limit is 384 more than 2^64, so a wrapped one would be passed at once; a
  // whole minute shows it was not.
  pc::delay(60000);
  EXPECT_EQ(s.now_ms(), 60000u);
}

TEST(Headless, SnapshotShowsTextAttributesAndDac) {
  test::HeadlessSession s;
  std::uint8_t* mem = pc::text_memory();
  mem[0] = 0xA5;  // ą in code page 852
  mem[1] = 0x1E;
  mem[2] = 0x18;  // the up-arrow symbol
  // The high byte is the cursor's start line, and its bit 5 (0x20) turns the cursor off.
  pc::set_cursor_shape(0x2000);
  s.host.snapshot(s.machine, "exit");
  const auto& snap = s.host.snapshots().back();
  // The length counts UTF-8 bytes: two for ą and three for ↑.
  EXPECT_EQ(snap.text[0].substr(0, 5), "ą↑");
  // Two hex digits a cell: the 0x1E written above, then the untouched 07 of the second cell.
  // Eighty cells make 160.
  EXPECT_EQ(snap.attr[0].substr(0, 4), "1e07");
  EXPECT_EQ(snap.attr[0].size(), 160u);
  EXPECT_FALSE(snap.cursor);
  EXPECT_EQ(snap.dac[20], (machine::Rgb{0x2A, 0x15, 0x00}));
  std::string json = hosts::headless::to_json(snap);
  // A search back from position 0 can match only there, so a result of 0 means the JSON starts
  // with this text.
  EXPECT_EQ(json.rfind("{\"n\":0,\"t_ms\":0,\"why\":\"exit\",\"mode\":3,\"cursor\":false,\"text\":[\"ą↑", 0), 0u);
  EXPECT_NE(json.find("\"dac\":[[0,0,0],[0,0,42],"), std::string::npos);
  std::string text = hosts::headless::to_text(snap);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 26);
}

}  // namespace
