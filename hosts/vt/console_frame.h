// What the Linux console should show of the machine's text mode at one moment: the 80x25 cells
// as the console's screen buffer takes them (a character and an attribute, written through
// /dev/vcsaN past the console's Unicode map), the sixteen colours (console_palette.h), the font
// RAM's generation and the cursor.
//
// Blink. The framebuffer console shows attribute bit 7 as a bright background and never blinks.
// With blink disabled that is the VGA's own reading of the bit, and the attribute is written as
// it is. With blink enabled (mode 3's default) the VGA limits the background to bits 4-6 and
// blinks the foreground on the 32-frame period (machine/monitor.h): the cell is written with bit
// 7 clear, and in the blanked half of the period with its foreground made its background.
//
// The cursor. The console draws its own cursor at the bottom of the cell in a few sizes (two
// lines, a third, half, two thirds, the whole cell) and flashes it on its own timer: the shape
// monitor.h gives is shown as the size that covers the most nearly the same lines, and the
// console's flash is set to the VGA's 8 frames on and 8 off (the console's phase is its own).
#pragma once

#include <array>
#include <cstdint>

#include "hosts/vt/console_palette.h"
#include "machine/monitor.h"
#include "machine/video.h"

namespace machine {
class Machine;
}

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

struct ConsoleFrame {
  std::array<std::uint16_t, screen_cells> cells{};  // character | attribute << 8
  TextColours colours{};
  std::uint32_t font_generation = 0;
  ConsoleCursor cursor;
  bool blink_seen = false;  // a blinking cell is on the screen: the frame changes with the phase
};

// The attribute the console is given for the VGA's `attribute` (see Blink above).
std::uint8_t shown_attribute(std::uint8_t attribute, bool blink_enabled, bool blink_shown);

// The machine's text mode as the console should show it at the machine's frame.
void read_console_frame(const machine::Machine& m, ConsoleFrame& into);

// Whether cell `i` of `now` must be written again after `before` was shown: it changed, or one of
// its two colours did (the console does not repaint what it drew when a colour of its palette
// changes).
bool cell_needs_writing(const ConsoleFrame& before, const ConsoleFrame& now, int i);

}  // namespace hosts::vt
