// What the monitor shows depends on: the mode; in text mode the 4000 bytes of the screen, the
// font RAM, the attribute palette, the cursor's shape and place, the blink and cursor phases; in
// mode 0x13 the 64000 bytes of the frame buffer; in both the DAC. VisibleState keeps exactly the
// parts that can change the picture now, so two states compare equal when the raster would give
// the same pixels, and the window is drawn again only when they differ.
//
// A phase counts only while something shows it (monitor.h says what the monitor shows): the
// blink phase while a cell has its blink bit set (and blink is on), the cursor phase, place and
// lines while the cursor is present on the screen.
// Font RAM and the DAC count by their generation numbers, which step on every change.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "machine/crt.h"
#include "machine/monitor.h"
#include "hosts/realtime/host_clock.h"

namespace machine {
class Machine;
}

namespace hosts::realtime {

struct VisibleState {
  std::uint8_t mode = 0;
  std::vector<std::uint8_t> memory;  // the shown bytes of text memory or of the frame buffer
  std::uint32_t font_generation = 0;
  std::uint32_t dac_generation = 0;
  std::array<std::uint8_t, 16> palette{};
  bool blink_enabled = false;
  int blink_phase = -1;   // -1: nothing blinks
  int cursor_phase = -1;  // -1: no cursor shown (then shape and place do not count)
  machine::CursorLines cursor_lines;  // the lines the cursor covers, not the shape that says them
  std::uint8_t cursor_col = 0;
  std::uint8_t cursor_row = 0;

  friend bool operator==(const VisibleState&, const VisibleState&);
};

VisibleState visible_state(const machine::Machine& m);
// The same into `into`, whose storage it reuses: a presenter looks every frame without allocating.
void read_visible_state(const machine::Machine& m, VisibleState& into);

// When, after t_us, the next phase change that `shown` shows happens (never when nothing blinks).
std::uint64_t next_phase_change_us(const VisibleState& shown, std::uint64_t t_us);

}  // namespace hosts::realtime
