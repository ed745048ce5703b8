// What changed in what the monitor shows from one look (monitor.h) to the next, decided here once
// for every picture of it: the raster (and through it the window, the page and the terminal's
// pictures) and the terminal's text cells.
//
// changed(): the look shows something else than the one before (MonitorState's ==). Where:
//   - text mode: the cells whose picture changed, that is their character, their colours as the
//     DAC holds them (so a palette or DAC change touches exactly the cells drawn in that colour),
//     their blinking off or the cursor in them; all of them (all()) at the first look and after a
//     change of the mode, of the font or of the cursor's lines;
//   - mode 0x13: the lines of pixels whose colour changed, with the pixels from the first to the
//     last that did; all of them at the first look and after a change of the mode.
// A look that shows the same as the one before changes nothing. A tracker allocates only at its
// first look in a mode.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "machine/dac.h"
#include "machine/monitor.h"

namespace machine {

class ChangeTracker {
 public:
  // The pixels [first, end) of a line of mode 0x13.
  struct Span {
    int first = 0, end = 0;
    bool empty() const { return first >= end; }
  };

  // Takes the next look; returns whether any cell or line changed.
  bool update(const MonitorState& look);

  // The last look that showed something new (the looks since showed the same).
  const MonitorState& state() const { return state_; }
  // The last look showed something else than the one before it.
  bool changed() const { return changed_; }
  // The last look changed every cell or line.
  bool all() const { return all_; }

  // Text mode: which cells the last look changed.
  bool row_changed(int row) const { return row_changed_[static_cast<std::size_t>(row)]; }
  bool cell_changed(int col, int row) const;
  // Mode 0x13: what the last look changed of line y (0-199).
  const Span& line(int y) const { return lines_[static_cast<std::size_t>(y)]; }

 private:
  // What a text cell shows, with its colours as the DAC registers hold them.
  struct CellLook {
    std::uint8_t code = 0;
    bool hidden = false;
    bool cursor = false;
    Rgb fg, bg;
    friend bool operator==(const CellLook&, const CellLook&) = default;
  };

  bool compare_text(const MonitorState& look);
  bool compare_graphics(const MonitorState& look);

  MonitorState state_;
  bool looked_ = false;
  bool changed_ = false;
  bool all_ = false;
  std::vector<CellLook> cells_;  // what each text cell showed at the last look that changed it
  std::vector<bool> cell_changed_;
  std::array<bool, 25> row_changed_{};
  std::vector<Span> lines_;
  std::array<Rgb, 256> dac_{};  // the DAC at the last look in mode 0x13 that showed something new
};

}  // namespace machine
