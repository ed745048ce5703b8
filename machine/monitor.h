// What the monitor shows, decided here once for every picture of it (the raster, the terminal's
// cells and pictures, the window, the page): one look at the machine (MonitorState), the cell as
// it shows in a frame (MonitorState::cell), and when its moving parts next change.
//
// Blink: with blink enabled, a cell whose attribute has bit 7 set shows its foreground for 16
// frames and the background colour over it for the next 16; backgrounds are then bits 4-6 only.
//
// Cursor: on for 8 frames and off for 8, over the scan lines of its shape, in its cell's
// foreground colour, at the place the BIOS keeps for page 0. The shape is the BIOS call's CX as
// the CRT controller's cursor start (CH) and end (CL) registers take it:
//   - CH bit 5 is the controller's cursor-off bit: set, there is no cursor (0x2000 and, since
//     the controller has no use for bit 6, 0x6000 too);
//   - the start line is CH bits 0-4, the end line CL bits 0-4;
//   - a shape wholly within lines 0-7 was made for an 8-line cell: it moves to the bottom of the
//     16-line cell, as the BIOS's cursor emulation places it (0x0607 shows on lines 13-14);
//   - an end past the cell's last line stops at it (0x0A1F covers lines 10-15);
//   - a start past the end draws nothing: the VGA does not wrap round the cell (0x0F00).
//   - a place off the 80x25 screen (the BIOS lets it reach column 80 and row 25) shows none.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "machine/crt.h"
#include "machine/dac.h"
#include "machine/video.h"

namespace machine {

class Machine;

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

// A text cell as the monitor shows it in one frame.
struct ShownCell {
  std::uint8_t code = 0;
  std::uint8_t fg = 0;  // the text colour (0-15) of the foreground: attribute bits 0-3
  std::uint8_t bg = 0;  // of the background: bits 4-6 with blink enabled, else bits 4-7
  bool blinks = false;  // blink enabled and bit 7 set
  bool hidden = false;  // it blinks and this frame is in the blanked half: no foreground
  bool cursor = false;  // the cursor is drawn in it in this frame
  friend bool operator==(const ShownCell&, const ShownCell&) = default;
};

// Of the moving parts, what a picture shows: a blinking cell that can be seen, the cursor.
struct PhasesSeen {
  bool blink = false;
  bool cursor = false;
};

// One look at what the monitor shows: exactly what can change the picture. A phase counts only
// while something shows it: the blink phase while a cell has its blink bit set (and blink is
// on), the cursor's phase, place and lines while it is on the screen. Font RAM and the DAC count
// by their generation numbers, which step on every change; in mode 0x13 only the frame buffer and
// the DAC count. Two looks compare equal exactly when the monitor shows the same picture in both.
struct MonitorState {
  // The font's glyphs and the DAC's registers are read through it, as they are at the moment of
  // the look (its generations say which): a look is drawn before the program runs on.
  const Video* video = nullptr;
  std::uint8_t mode = 0;
  std::vector<std::uint8_t> memory;  // the shown bytes: 4000 of text memory, or 64000 of the frame buffer
  std::uint32_t font_generation = 0;
  std::uint32_t dac_generation = 0;
  std::array<std::uint8_t, 16> palette{};  // text colour i shows DAC register palette[i]
  bool blink_enabled = false;
  int blink_phase = -1;                // 0 shown, 1 blanked; -1: nothing blinks
  int cursor_phase = -1;               // 0 on, 1 off; -1: no cursor on the screen
  CursorLines cursor_lines;            // the lines the cursor's shape covers, wherever it is
  int cursor_col = 0, cursor_row = 0;  // where the BIOS keeps it for page 0
  std::uint64_t frame = 0;             // frames since the machine started

  bool graphics() const { return mode == 0x13; }
  // Text cell (col, row) as it shows in this look's frame. Inline: every picture of the screen
  // asks it of each of the 2000 cells.
  ShownCell cell(int col, int row) const {
    const std::size_t at = static_cast<std::size_t>(row * text_columns + col) * 2;
    const std::uint8_t attr = memory[at + 1];
    ShownCell c;
    c.code = memory[at];
    c.fg = attr & 0x0F;
    c.bg = blink_enabled ? (attr >> 4) & 0x07 : attr >> 4;
    c.blinks = blink_enabled && (attr & 0x80);
    c.hidden = c.blinks && blink_phase == 1;
    c.cursor = cursor_phase == 0 && col == cursor_col && row == cursor_row;
    return c;
  }
  // The DAC register text colour `i` shows.
  const Rgb& colour(std::uint8_t i) const;
  // What of the moving parts the raster shows: a cell that blinks, the cursor on the screen.
  PhasesSeen seen() const { return {blink_phase >= 0, cursor_phase >= 0}; }

  friend bool operator==(const MonitorState&, const MonitorState&);
};

// The look at `video` in `frame`, with the BIOS's cursor place for page 0 at (cursor_col,
// cursor_row); into `into`, whose storage it reuses, so that a presenter looks every frame
// without allocating.
void read_monitor_state(const Video& video, int cursor_col, int cursor_row, std::uint64_t frame, MonitorState& into);
// The look at the machine now: the cursor where the BIOS keeps it, the frame from the clock.
void read_monitor_state(const Machine& m, MonitorState& into);
MonitorState monitor_state(const Video& video, int cursor_col, int cursor_row, std::uint64_t frame);
MonitorState monitor_state(const Machine& m);

// The first microsecond, after t_us, of a frame in which a phase that `seen` shows changes: the
// blink's, the cursor's; no_phase_change for neither.
inline constexpr std::uint64_t no_phase_change = ~std::uint64_t{0};
std::uint64_t next_phase_change_us(PhasesSeen seen, std::uint64_t t_us);

}  // namespace machine
