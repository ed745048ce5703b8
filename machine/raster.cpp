/*
 * Draws a machine's picture by gathering its display state and passing it through a LiveRaster
 * that serves for one image.
 */
#include "machine/raster.h"

#include "machine/crt.h"
#include "machine/live_raster.h"
#include "machine/machine.h"

namespace machine {

Image render(const RasterState& state) {
  LiveRaster raster;
  raster.update(state);
  return std::move(raster).take();
}

RasterState raster_state(const Machine& m) {
  // The state refers to the video, so it must not outlive the machine.
  return RasterState{m.video(), m.bios_data()[bda_cursor_col], m.bios_data()[bda_cursor_row],
                     crt::frame_at(m.now_us())};
}

Image render(const Machine& m) { return render(raster_state(m)); }

}  // namespace machine
