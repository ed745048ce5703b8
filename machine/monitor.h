// What the monitor shows of text mode's moving parts at a frame, decided here once for every
// picture of it (the raster, the hosts' change detection, the terminal's cells).
//
// Blink: with blink enabled, a cell whose attribute has bit 7 set shows its foreground for 16
// frames and the background colour over it for the next 16.
//
// Cursor: on for 8 frames and off for 8, over the scan lines of its shape, in its cell's
// foreground colour. The shape is the BIOS call's CX as the CRT controller's cursor start (CH) and
// end (CL) registers take it:
//   - CH bit 5 is the controller's cursor-off bit: set, there is no cursor (0x2000 and, since
//     the controller has no use for bit 6, 0x6000 too);
//   - the start line is CH bits 0-4, the end line CL bits 0-4;
//   - a shape wholly within lines 0-7 was made for an 8-line cell: it moves to the bottom of the
//     16-line cell, as the BIOS's cursor emulation places it (0x0607 shows on lines 13-14);
//   - an end past the cell's last line stops at it (0x0A1F covers lines 10-15);
//   - a start past the end draws nothing: the VGA does not wrap round the cell (0x0F00).
#pragma once

#include <cstdint>

#include "machine/crt.h"

namespace machine {

class Video;

inline constexpr int cell_scan_lines = 16;

// The scan lines a cursor covers in its cell, first to last; none when first > last.
struct CursorLines {
  int first = 1;
  int last = 0;
  bool any() const { return first <= last; }
  friend bool operator==(const CursorLines&, const CursorLines&) = default;
};

CursorLines cursor_lines(std::uint16_t shape);

// Whether a blinking cell shows its foreground in this frame.
constexpr bool blink_shown_at(std::uint64_t frame) { return (frame / crt::blink_half_frames) % 2 == 0; }
// Whether the cursor is in its on half in this frame.
constexpr bool cursor_on_at(std::uint64_t frame) { return (frame / crt::cursor_half_frames) % 2 == 0; }

// Text mode's moving parts as the monitor shows them in one frame.
struct TextPhases {
  bool blink_enabled = false;  // attribute bit 7 blinks (and backgrounds are 0-7)
  bool blink_shown = true;     // blinking foregrounds show in this frame
  // The cursor: where it is and which lines it covers, when it can be seen at all (lines in its
  // shape, its place on the screen), whatever its phase.
  bool cursor_present = false;
  int cursor_col = 0;
  int cursor_row = 0;
  CursorLines cursor;
  bool cursor_on = false;  // present and in its on half: drawn in this frame

  // Whether the cursor is drawn in the cell at (col, row) in this frame.
  bool cursor_in(int col, int row) const { return cursor_on && col == cursor_col && row == cursor_row; }
};

// The phases of `video` in `frame`, with the cursor at the place the BIOS keeps for page 0.
TextPhases text_phases(const Video& video, int cursor_col, int cursor_row, std::uint64_t frame);

// The first frame after `frame` in which a phase changes that something shows: the blink's while a
// blinking cell can be seen (`blink_seen`), the cursor's while it is present; `none` for neither.
inline constexpr std::uint64_t no_phase_change = ~std::uint64_t{0};
std::uint64_t next_phase_change_frame(std::uint64_t frame, bool blink_seen, bool cursor_present);

}  // namespace machine
