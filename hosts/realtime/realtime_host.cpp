#include "hosts/realtime/realtime_host.h"

#include <algorithm>

#include "hosts/realtime/dom_codes.h"
#include "hosts/realtime/key_event.h"
#include "machine/crt.h"
#include "machine/machine.h"

namespace hosts::realtime {

using machine::Machine;

void RealtimeHost::type_at_key_waits(const std::vector<std::string>& codes) {
  for (const std::string& code : codes)
    if (const std::uint16_t usage = hid_usage_of_code(code)) typed_.push_back(usage);
}

bool RealtimeHost::type_next(Machine& m) {
  typing_ = true;
  if (typed_.empty()) return false;
  const KeyEvent key[] = {KeyEvent::press(typed_.front()), KeyEvent::release(typed_.front())};
  typed_.pop_front();
  typed_input_.feed(key, m);
  return true;
}

void RealtimeHost::present_if_due(Machine& m) {
  const std::uint64_t frame = machine::crt::frame_at(m.now_us());
  // A program that never gets back on time (its own work outlasts its waits) could owe for
  // ever: past a while without a picture, it is shown all the same.
  const bool making_up = clock_.owes() && clock_.raw_us() - presented_raw_us_ < longest_unshown_us;
  if (frame == presented_frame_ || making_up) {
    // This frame has had its present, or the program is making up presenting time: look again
    // when the next frame begins.
    present_left_ = true;
    return;
  }
  // A frame is looked at once, changed or not: looking costs a pass over what is shown, which a
  // loop of short delays would otherwise pay at every call.
  present_left_ = false;
  presented_frame_ = frame;
  pump(m, 0);
  const std::uint64_t start = clock_.raw_us();
  if (present(m)) {
    presented_raw_us_ = clock_.raw_us();
    clock_.presented_for(presented_raw_us_ - start);
  }
}

std::uint64_t RealtimeHost::wake_us(const Machine& m) const {
  std::uint64_t wake = next_wake_us(m);
  if (present_left_) wake = std::min(wake, machine::crt::frame_start_us(machine::crt::frame_at(m.now_us()) + 1));
  return wake;
}

void RealtimeHost::sleep(Machine& m, std::uint64_t wake) {
  const std::uint64_t now = clock_.now_us();
  pump(m, wake == never ? -1 : static_cast<std::int64_t>(wake > now ? wake - now : 0));
}

void RealtimeHost::wait_until(Machine& m, std::uint64_t until_us) {
  if (clock_.now_us() < until_us) clock_.caught_up();
  present_if_due(m);
  const std::uint64_t ahead = run_ahead_us();
  // The time at which the host must be woken for the wait to end: once its clock is within
  // `ahead` of the end.
  const std::uint64_t wake_for_end = until_us > ahead ? until_us - ahead : 0;
  for (;;) {
    const std::uint64_t now = clock_.now_us();
    if (now >= wake_for_end) break;
    m.advance_to(now);
    sleep(m, std::min(wake_for_end, wake_us(m)));
    m.advance_to(std::min(clock_.now_us(), until_us));
    if (clock_.now_us() < wake_for_end) present_if_due(m);
  }
  m.advance_to(until_us);
  clock_.settle(until_us);
}

void RealtimeHost::key_check(Machine& m) {
  m.advance_to(clock_.now_us());
  clock_.caught_up();
  if (key_wanted_) key_wanted_(m, false);
  if (!typing_) type_next(m);
  pump(m, 0);
  present_if_due(m);
}

void RealtimeHost::wait_for_key(Machine& m) {
  // A break flagged before this read is DOS's to act on, or to ignore (a read without the check).
  const bool break_before = m.keyboard().break_pending();
  bool rested = false;
  for (;;) {
    m.advance_to(clock_.now_us());
    clock_.caught_up();
    present_if_due(m);
    if (m.keyboard().has_byte() || (!break_before && m.keyboard().break_pending())) return;
    if (!rested) {
      rested = true;
      if (key_wanted_) key_wanted_(m, true);
      if (type_next(m)) continue;  // read at once, as a key pressed just now
    }
    sleep(m, wake_us(m));
  }
}

}  // namespace hosts::realtime
