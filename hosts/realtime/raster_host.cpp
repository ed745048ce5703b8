#include "hosts/realtime/raster_host.h"

#include <cstdio>
#include <string>
#include <utility>

#include "base/codepage.h"
#include "machine/machine.h"
#include "machine/raster.h"

namespace hosts::realtime {

using machine::Machine;

bool RasterHost::present(Machine& m) {
  read_visible_state(m, now_);
  if (now_ == shown_) return true;
  if (raster_.update(raster_state(m))) show(raster_.picture(), raster_.changed_rows(), raster_.changed_rect());
  std::swap(shown_, now_);
  ++presents_;
  return true;
}

std::uint64_t RasterHost::next_wake_us(const Machine& m) const { return next_phase_change_us(shown_, m.now_us()); }

void RasterHost::console_output(Machine&, std::string_view bytes) {
  const std::string text = codepage::console_text(bytes);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

}  // namespace hosts::realtime
