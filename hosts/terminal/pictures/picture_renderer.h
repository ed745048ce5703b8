// The raster mode of the terminal: the VGA's own picture (raster.h) shown in a terminal that
// shows pictures, by the kitty graphics protocol or as sixel, in place of text cells.
//
// Only what changed is sent: the picture is kept up to date by a LiveRaster, and a present sends
// the rows its change tracker found changed (all the rows drawn in a colour a fade changed).
// kitty: the picture is 25 bands of fixed image ids, each placed at its own cell and pixel offset,
// and a changed band is deleted and sent again under its id (kitty_delete says why not just
// replaced). Sixel: an image for each terminal cell row that holds changed pixels, since a sixel
// image starts at the cursor and so on a cell's top, cut into images of whole cells where the row
// is wider than xterm draws. The picture's wakes are those of its moving parts: the cursor, a
// blinking cell.
//
// Placement: centred in the terminal's pixel area at the largest whole scale that fits, up to
// max_picture_scale (the margins are the terminal's own background); sixel rounds the corner to a
// cell, and keeps off the last row, where an image's end would scroll the screen. Where the pixel
// size is not known or not believed (pixel_size.h), at 1x at the top left, as one image; where
// even 1x does not fit, at 1x at the top left, cut.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hosts/terminal/pictures/kitty_graphics.h"
#include "hosts/terminal/protocol/pixel_size.h"
#include "hosts/terminal/protocol/terminal_setup.h"
#include "machine/live_raster.h"
#include "machine/monitor.h"

namespace hosts::terminal {

// The largest scale the picture is drawn at, however large the terminal: each band of it is made
// whole in memory, so its cost grows with the scale's square.
inline constexpr int max_picture_scale = 8;

// Where the picture goes: its scale, its top left corner in the terminal's pixels, the cell size.
struct PictureLayout {
  int scale = 1;
  int x = 0, y = 0;
  int cell_width = 0, cell_height = 0;  // 0: not known
};

PictureLayout layout_picture(GraphicsMode mode, int picture_width, int picture_height, const PixelGeometry& g);

class PictureRenderer {
 public:
  // kitty or sixel; registers: the terminal's sixel colour registers (0: not told).
  explicit PictureRenderer(GraphicsMode mode, int sixel_registers = 0, KittyFormat format = KittyFormat::zlib_rgb);

  // The output that brings the terminal's picture to `state`, as pieces each whole in itself (the
  // output may pause between any two, and the pacer brackets its parts as synchronized output);
  // none when nothing changed. The first render, and the one
  // after a new geometry or invalidate(), clears the screen and every image first.
  std::vector<std::string> render(const machine::MonitorState& look, const PixelGeometry& g);
  void invalidate() { valid_ = false; }
  // When, after t, the next phase change of what the last picture showed happens (the cursor's,
  // a blinking cell's); machine::no_phase_change when nothing of it moves.
  std::uint64_t next_wake_us(std::uint64_t t_us) const {
    return machine::next_phase_change_us(raster_.changes().state().seen(), t_us);
  }

  const machine::Image& picture() const { return raster_.picture(); }
  const PictureLayout& layout() const { return layout_; }
  GraphicsMode mode() const { return mode_; }

 private:
  void render_kitty(const std::vector<bool>& changed, bool all, std::vector<std::string>& out) const;
  void render_sixel(const std::vector<bool>& changed, bool all, std::vector<std::string>& out) const;

  GraphicsMode mode_;
  int registers_;
  KittyFormat format_;
  machine::LiveRaster raster_;
  PixelGeometry geometry_;
  PictureLayout layout_;
  bool valid_ = false;
};

// The kitty image id of band `band`: a range of our own, apart from the low ids other programs
// in the same terminal may use.
constexpr std::uint32_t kitty_band_id(int band) { return 0x7B000 + static_cast<std::uint32_t>(band); }
inline constexpr int kitty_bands = 25;
// About the most a sixel image of the picture holds: a cell row that takes more is sent as
// images of whole cells side by side.
inline constexpr std::size_t sixel_part_bytes = 768;
// The widest sixel image sent: xterm draws none wider than 1000 pixels (its largest graphic) and
// drops a wider one whole, so a cell row wider than that goes as images of whole cells side by side.
inline constexpr int sixel_max_width = 1000;

}  // namespace hosts::terminal
