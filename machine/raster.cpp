#include "machine/raster.h"

#include "machine/crt.h"
#include "machine/live_raster.h"
#include "machine/machine.h"

namespace machine {

namespace {

constexpr int cell_height = 16;

}  // namespace

CursorLines cursor_lines(std::uint16_t shape) {
  if ((shape & 0x6000) == 0x2000) return {};
  int first = (shape >> 8) & 0x1F, last = shape & 0x1F;
  if (first < 8 && last < 8) {
    first += cell_height - 9;
    last += cell_height - 9;
  }
  if (last > cell_height - 1) last = cell_height - 1;
  return {first, last};
}

Image render(const RasterState& state) {
  LiveRaster raster;
  raster.update(state);
  return std::move(raster).take();
}

RasterState raster_state(const Machine& m) {
  return RasterState{m.video(), m.bios_data()[bda_cursor_col], m.bios_data()[bda_cursor_row],
                     crt::frame_at(m.now_us())};
}

Image render(const Machine& m) { return render(raster_state(m)); }

}  // namespace machine
