/*
 * Works out from the cursor shape and the frame number what text mode shows, and when that next
 * changes. text_phases() goes through cursor_lines(), so a shape that covers no lines counts as no
 * cursor at all.
 */
#include "machine/monitor.h"

#include <algorithm>

#include "machine/video.h"

namespace machine {

namespace {

constexpr std::uint16_t cursor_off_bit = 0x2000;
constexpr int emulated_cell_lines = 8;

// Strictly after n, even when n is a multiple itself: with k = 8, both 8 and 15 give 16.
std::uint64_t next_multiple_after(std::uint64_t n, std::uint64_t k) { return (n / k + 1) * k; }

}  // namespace

CursorLines cursor_lines(std::uint16_t shape) {
  if (shape & cursor_off_bit) return {};
  int first = (shape >> 8) & 0x1F, last = shape & 0x1F;
  if (first < emulated_cell_lines && last < emulated_cell_lines) {
    first += cell_scan_lines - emulated_cell_lines - 1;
    last += cell_scan_lines - emulated_cell_lines - 1;
  }
  last = std::min(last, cell_scan_lines - 1);
  // Every shape that draws nothing returns the same default value, so two such shapes compare
  // equal.
  if (first > last) return {};
  return {first, last};
}

TextPhases text_phases(const Video& video, int cursor_col, int cursor_row, std::uint64_t frame) {
  TextPhases p;
  p.blink_enabled = video.blink_enabled();
  p.blink_shown = blink_shown_at(frame);
  const CursorLines lines = cursor_lines(video.cursor_shape());
  if (lines.any() && cursor_col >= 0 && cursor_col < text_columns && cursor_row >= 0 && cursor_row < text_rows) {
    p.cursor_present = true;
    p.cursor_col = cursor_col;
    p.cursor_row = cursor_row;
    p.cursor = lines;
    p.cursor_on = cursor_on_at(frame);
  }
  return p;
}

std::uint64_t next_phase_change_frame(std::uint64_t frame, bool blink_seen, bool cursor_present) {
  std::uint64_t next = no_phase_change;
  if (blink_seen) next = std::min(next, next_multiple_after(frame, crt::blink_half_frames));
  if (cursor_present) next = std::min(next, next_multiple_after(frame, crt::cursor_half_frames));
  return next;
}

}  // namespace machine
