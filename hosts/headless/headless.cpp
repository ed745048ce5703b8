/*
 * Runs a program without a screen or real time: the clock jumps, and a script supplies keys and
 * asks for snapshots. The machine's calls move one cursor, `next_`, through the script, and each
 * item taken resets `base_us_`, from which the next item's time is counted. A run ends by throwing
 * RunStopped, with the reason stored first.
 */
#include "hosts/headless/headless.h"

#include <algorithm>

#include "machine/machine.h"

namespace hosts::headless {

using machine::Machine;
using machine::RunStopped;

Headless::Headless(Script script, std::uint64_t max_ms)
    : script_(std::move(script)), max_us_(std::min(max_ms, max_limit_ms) * 1000) {}

void Headless::snapshot(const Machine& m, const std::string& why) {
  Snapshot s = take_snapshot(m, count_++, why);
  if (sink_)
    sink_(s);
  else
    snapshots_.push_back(std::move(s));
}

void Headless::check_limit(std::uint64_t t_us) {
  if (t_us <= max_us_) return;
  stop_message_ = "time limit of " + std::to_string(max_us_ / 1000) + " ms of virtual time reached";
  throw RunStopped{2};
}

void Headless::take_snaps_until(Machine& m, std::uint64_t t_us) {
  // Stops at the first key item, so a snap behind a key waits until that key is taken.
  while (next_ < script_.size() && script_[next_].kind == ScriptItem::Kind::Snap && item_time(next_) <= t_us) {
    m.advance_to(item_time(next_));
    snapshot(m, "snap");
    // Set before the cursor moves: with waits of 5 and 3 ms, the second item is due at 8 ms.
    base_us_ = m.now_us();
    ++next_;
  }
}

void Headless::queue_next_key(Machine& m) {
  for (std::uint8_t b : script_[next_].bytes) m.keyboard().push(b);
  base_us_ = m.now_us();
  ++next_;
}

void Headless::wait_until(Machine& m, std::uint64_t until_us) {
  check_limit(until_us);
  take_snaps_until(m, until_us);
  m.advance_to(until_us);
}

void Headless::key_check(Machine& m) {
  check_limit(m.now_us());
  // Due snaps go first, since one standing in front of a key would keep that key from being
  // queued.
  take_snaps_until(m, m.now_us());
  if (end_on_poll_ && script_done()) {
    // Nothing more will ever be typed: a program that only polls (a pulse, falling pieces) would
    // go on until the time limit.
    snapshot(m, "end");
    stop_message_ = "script used up";
    throw RunStopped{0};
  }
  if (next_ < script_.size() && script_[next_].kind == ScriptItem::Kind::Key && item_time(next_) <= m.now_us())
    queue_next_key(m);
}

void Headless::wait_for_key(Machine& m) {
  check_limit(m.now_us());
  take_snaps_until(m, m.now_us());
  snapshot(m, "rest");
  while (next_ < script_.size()) {
    // An item may already be overdue; taking the later time keeps the clock from being sent
    // backwards.
    std::uint64_t t = std::max(m.now_us(), item_time(next_));
    check_limit(t);
    m.advance_to(t);
    if (script_[next_].kind == ScriptItem::Kind::Snap) {
      snapshot(m, "snap");
      base_us_ = m.now_us();
      ++next_;
      continue;
    }
    queue_next_key(m);
    return;
  }
  stop_message_ = "script used up";
  throw RunStopped{0};
}

void Headless::speaker_changed(Machine& m, std::uint32_t hz) { tones_.push_back(ToneEvent{m.now_us(), hz}); }

void Headless::console_output(Machine&, std::string_view bytes) { console_ += bytes; }

}  // namespace hosts::headless
