// What the Linux console shows of the machine's text mode: the 80x25 cells as the console's
// screen buffer takes them (a character and an attribute, written through /dev/vcsaN past the
// console's Unicode map), its sixteen colours (console_palette.h) and its cursor, all from one
// look at the monitor (machine/monitor.h) and its shown cell.
//
// Blink. The framebuffer console shows attribute bit 7 as a bright background and never blinks.
// So a cell is written in the colours it shows in the look's frame: its foreground over its
// background (with blink enabled the background has no bit 7, as the VGA limits it), and in the
// blanked half of a blinking cell's period its foreground made its background.
//
// Which cells are written. The change tracker (machine/change_tracker.h) says which cells show
// something new; of those, a cell is written where the console holds another (the cursor's phase
// changes a cell's picture, not what the console holds: the console flashes its own). The console
// adds one rule of its own: it does not repaint what it drew when a colour of its palette
// changes, and it redraws a cell (under its cursor, say) in the colours its buffer names. So a
// cell is written again too when a colour its written attribute names changes, even where the
// cell, now in other colour numbers of the same colour, looks the same.
//
// The cursor. The console draws its own cursor at the bottom of the cell in a few sizes (two
// lines, a third, half, two thirds, the whole cell) and flashes it on its own timer: the lines the
// look's cursor covers are shown as the size that covers the most nearly the same lines, and the
// console's flash is set to the VGA's 8 frames on and 8 off (the console's phase is its own).
#pragma once

#include <array>
#include <cstdint>

#include "hosts/vt/console_palette.h"
#include "machine/change_tracker.h"
#include "machine/monitor.h"
#include "machine/video.h"

namespace hosts::vt {

// The console's cursor sizes, as `ESC [ ? n c` names them.
enum class CursorSize : std::uint8_t {
  none = 1,
  underline = 2,
  lower_third = 3,
  lower_half = 4,
  two_thirds = 5,
  block = 6
};

// The lines of a 16-line cell a cursor of that size covers, as the framebuffer console draws it.
machine::CursorLines console_cursor_lines(CursorSize size);
// The size whose lines differ from `lines` in the fewest lines (none for no lines).
CursorSize nearest_cursor_size(machine::CursorLines lines);

// The VGA's 8 frames on, 8 off, in the console's whole milliseconds.
inline constexpr int cursor_flash_ms =
    static_cast<int>((machine::crt::cursor_half_frames * machine::crt::frame_ns + 500000) / 1000000);

struct ConsoleCursor {
  bool shown = false;  // present: its shape shows lines, at a place on the screen
  int col = 0, row = 0;
  CursorSize size = CursorSize::none;
  friend bool operator==(const ConsoleCursor&, const ConsoleCursor&) = default;
};

inline constexpr int screen_cells = machine::text_columns * machine::text_rows;

// What the console holds of ours: the cells as written and the colours as set.
struct ConsoleScreen {
  std::array<std::uint16_t, screen_cells> cells{};  // character | attribute << 8
  TextColours colours{};
};

// A shown cell as the console's screen buffer takes it (see Blink above).
inline std::uint16_t console_cell(const machine::ShownCell& c) {
  const int fg = c.hidden ? c.bg : c.fg;
  return static_cast<std::uint16_t>(c.code | (c.bg << 4 | fg) << 8);
}

// The whole text screen of `look` as the console should hold it.
ConsoleScreen console_screen(const machine::MonitorState& look);

// The cursor of `look` as the console shows it.
ConsoleCursor console_cursor(const machine::MonitorState& look);

// Whether cell `i` must be written as `cell` for the look `changes` took last, the console
// holding `shown` and about to be given `colours` (see Which cells are written above).
bool cell_needs_writing(const machine::ChangeTracker& changes, const ConsoleScreen& shown, const TextColours& colours,
                        int i, std::uint16_t cell);

}  // namespace hosts::vt
