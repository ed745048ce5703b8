// What the hosts that show the raster (the window, the browser page) do alike, once: at each
// present they look at what the monitor shows (monitor.h) and bring their one LiveRaster up to
// date where its change tracker found changes, handing the host that one picture with the rows
// and the rectangle that changed; they wake for a blink or cursor phase change of what they
// show; console output goes to the host's standard output as UTF-8 at once (such a host does not
// share a terminal with it). A present allocates nothing once the first picture of a mode exists.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "hosts/realtime/realtime_host.h"
#include "machine/live_raster.h"
#include "machine/monitor.h"

namespace hosts::realtime {

class RasterHost : public RealtimeHost {
 public:
  void console_output(machine::Machine& m, std::string_view bytes) override;

  // Pictures shown so far (one for each change of what the monitor shows).
  std::uint64_t presents() const { return presents_; }

 protected:
  using RealtimeHost::RealtimeHost;

  // Shows `picture`, of which the rows flagged in `changed_rows` and the pixels in `changed`
  // differ from the picture shown before (all of it when its size is new). The picture is the
  // presenter's one, kept in place and drawn into from present to present: the host keeps none
  // of its own.
  virtual void show(const machine::Image& picture, const std::vector<bool>& changed_rows,
                    const machine::PixelRect& changed) = 0;

  // The picture last shown.
  const machine::Image& picture() const { return raster_.picture(); }

  bool present(machine::Machine& m) final;
  std::uint64_t next_wake_us(const machine::Machine& m) const final;

 private:
  machine::MonitorState look_;  // the look at each present, kept for its storage
  machine::LiveRaster raster_;
  std::uint64_t presents_ = 0;
};

}  // namespace hosts::realtime
