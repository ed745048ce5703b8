#include "hosts/realtime/realtime_host.h"

#include <algorithm>

#include "machine/crt.h"
#include "machine/machine.h"

namespace hosts::realtime {

using machine::Machine;

void RealtimeHost::present_if_due(Machine& m) {
  const std::uint64_t frame = machine::crt::frame_at(m.now_us());
  if (frame == presented_frame_ || clock_.owes()) {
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
  if (present(m)) clock_.presented_for(clock_.raw_us() - start);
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
    if (!rested && key_wanted_) key_wanted_(m, true);
    rested = true;
    sleep(m, wake_us(m));
  }
}

}  // namespace hosts::realtime
