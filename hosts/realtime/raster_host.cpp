/*
 * Connects the monitor's state to the host's picture: each present refreshes look_, updates the
 * raster from it, and calls show only if the update reports something to draw.
 */
#include "hosts/realtime/raster_host.h"

#include <cstdio>
#include <string>

#include "base/codepage.h"
#include "machine/machine.h"

namespace hosts::realtime {

using machine::Machine;

static_assert(machine::no_phase_change == never, "a phase that never changes is a wake that never comes");

// Always returns true, so RealtimeHost counts the time spent here as presenting time.
bool RasterHost::present(Machine& m) {
  machine::read_monitor_state(m, look_);
  if (raster_.update(look_)) show(raster_.picture(), raster_.changed_rows(), raster_.changed_rect());
  if (raster_.changes().changed()) ++presents_;
  return true;
}

std::uint64_t RasterHost::next_wake_us(const Machine& m) const {
  return machine::next_phase_change_us(raster_.changes().state().seen(), m.now_us());
}

void RasterHost::console_output(Machine&, std::string_view bytes) {
  const std::string text = codepage::console_text(bytes);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

}  // namespace hosts::realtime
