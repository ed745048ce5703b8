// The headless host: a virtual clock that jumps instead of sleeping, keys from a script, and
// snapshots of the display where the program rests. Tests and the script runner use it, so a whole
// session runs in milliseconds and the same script always gives the same screens.
//
// Delivery of the script's items, taken one at a time in order. An item's time is the moment the
// previous item was taken (the start for the first) plus the waits in front of it.
//   - A key status check queues the next key item if its time has come (at most one a check).
//   - A key read with keys queued takes the first of them.
//   - A key read with the queue empty takes a "rest" snapshot, then moves the clock on to the next
//     key item's time if that is later and queues that item. With no key item left, the run stops
//     (status 0).
//   - A snap item takes a "snap" snapshot at the first point at or after its time where the
//     program lets time pass.
//   - With end_on_poll set, a key status check once the script is used up takes an "end" snapshot
//     and stops the run (status 0): a program that only polls for keys never rests.
//   - Past the time limit the run stops with status 2.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "hosts/headless/script.h"
#include "hosts/headless/snapshot.h"
#include "machine/host.h"

namespace hosts::headless {

struct ToneEvent {
  std::uint64_t t_us;
  std::uint32_t hz;  // 0: silence
  friend bool operator==(const ToneEvent&, const ToneEvent&) = default;
};

class Headless : public machine::Host {
 public:
  // A limit of max_limit_ms or more is taken as max_limit_ms.
  explicit Headless(Script script = {}, std::uint64_t max_ms = 600000);
  static constexpr std::uint64_t max_limit_ms = max_wait_ms;

  // Where snapshots go; by default they are kept in snapshots().
  void on_snapshot(std::function<void(const Snapshot&)> sink) { sink_ = std::move(sink); }
  // Takes a snapshot now, numbered on from the others.
  void snapshot(const machine::Machine& m, const std::string& why);

  const std::vector<Snapshot>& snapshots() const { return snapshots_; }
  const std::string& console() const { return console_; }  // code page 852 bytes
  const std::vector<ToneEvent>& tones() const { return tones_; }
  // Why the run stopped, when it did (for the message on standard error).
  const std::string& stop_message() const { return stop_message_; }
  bool script_done() const { return next_ >= script_.size(); }
  // The "end" rule above, off by default (tests that drive a polling loop on purpose keep it).
  void end_on_poll(bool on) { end_on_poll_ = on; }
  std::size_t items_taken() const { return next_; }

  void wait_until(machine::Machine& m, std::uint64_t until_us) override;
  void key_check(machine::Machine& m) override;
  void wait_for_key(machine::Machine& m) override;
  void speaker_changed(machine::Machine& m, std::uint32_t hz) override;
  void console_output(machine::Machine& m, std::string_view bytes) override;

 private:
  std::uint64_t item_time(std::size_t i) const { return base_us_ + script_[i].wait_us; }
  void take_snaps_until(machine::Machine& m, std::uint64_t t_us);
  void queue_next_key(machine::Machine& m);
  void check_limit(std::uint64_t t_us);

  Script script_;
  std::size_t next_ = 0;
  std::uint64_t base_us_ = 0;
  std::uint64_t max_us_;
  int count_ = 0;
  bool end_on_poll_ = false;
  std::function<void(const Snapshot&)> sink_;
  std::vector<Snapshot> snapshots_;
  std::string console_;
  std::vector<ToneEvent> tones_;
  std::string stop_message_;
};

}  // namespace hosts::headless
