// What the monitor shows of the cursor's shape and of the blink and cursor phases, as a table
// that every picture of the monitor is checked against: the raster, the look at the monitor
// and the terminal's cells.
//
// The VGA's rule (hardware.md): CH bit 5 turns the cursor off; the start line is CH bits 0-4, the
// end line CL bits 0-4; a shape within lines 0-7 is the 8-line cell's and the BIOS's emulation
// moves it to the bottom of the 16-line cell; an end past the cell stops at its last line; a
// start past the end draws nothing.
#pragma once

#include <cstdint>

namespace test {

// How a terminal, with no scan lines in its cells, shows a cursor.
enum class TerminalCursor { none, underline };

struct CursorShapeCase {
  std::uint16_t shape;
  int first, last;  // the lit scan lines of the 16-line cell; first > last: none
  TerminalCursor terminal;
  const char* why;
};

inline constexpr CursorShapeCase cursor_shape_cases[] = {
    {0x0607, 13, 14, TerminalCursor::underline, "the mode-3 default, an 8-line shape moved down"},
    {0x0707, 14, 14, TerminalCursor::underline, "one line of an 8-line cell"},
    {0x0B0C, 11, 12, TerminalCursor::underline, "the programs' own shape"},
    {0x0E0F, 14, 15, TerminalCursor::underline, "the cell's last two lines"},
    {0x000F, 0, 15, TerminalCursor::underline, "the whole cell: a block, underlined in a terminal"},
    {0x0A1F, 10, 15, TerminalCursor::underline, "an end past the cell stops at its last line"},
    {0x4B0C, 11, 12, TerminalCursor::underline, "bit 6 of CH means nothing to the VGA"},
    {0x2000, 1, 0, TerminalCursor::none, "the off bit"},
    {0x2B0C, 1, 0, TerminalCursor::none, "the off bit hides any shape"},
    {0x6000, 1, 0, TerminalCursor::none, "the off bit with bit 6"},
    {0x0F00, 1, 0, TerminalCursor::none, "a start past the end does not wrap round"},
    {0x0C0B, 1, 0, TerminalCursor::none, "a start past the end, lower down"},
    {0x1F1F, 1, 0, TerminalCursor::none, "a start past the cell"},
};

struct PhaseCase {
  std::uint64_t frame;
  bool blink_shown;  // a blinking cell shows its foreground
  bool cursor_on;    // the cursor is drawn
};

// The blink's 32-frame period (16 shown, 16 blanked) and the cursor's 16 (8 on, 8 off).
inline constexpr PhaseCase phase_cases[] = {
    {0, true, true},    {7, true, true},    {8, true, false}, {15, true, false}, {16, false, true}, {23, false, true},
    {24, false, false}, {31, false, false}, {32, true, true}, {40, true, false}, {48, false, true}, {1000, true, false},
};

}  // namespace test
