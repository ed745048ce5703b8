/*
 * Renders a look through a fresh, temporary LiveRaster, then moves the picture out uncopied.
 */
#include "machine/raster.h"

#include "machine/live_raster.h"

namespace machine {

Image render(const MonitorState& look) {
  LiveRaster raster;
  raster.update(look);
  return std::move(raster).take();
}

Image render(const Machine& m) { return render(monitor_state(m)); }

}  // namespace machine
