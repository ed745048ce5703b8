/*
 * Turns one look at the monitor into what the console is to hold: cell words, colours and a
 * cursor. The cursor's lines are matched against the ranges console_cursor_lines gives.
 * cell_needs_writing compares a new cell with the screen last written, so `shown` must still hold
 * the old colours when it is called.
 */
#include "hosts/vt/console_frame.h"

#include "machine/crt.h"

namespace hosts::vt {

machine::CursorLines console_cursor_lines(CursorSize size) {
  constexpr int h = machine::cell_scan_lines;
  int lines = 0;
  switch (size) {
    case CursorSize::none: return {};
    case CursorSize::underline: lines = 2; break;
    case CursorSize::lower_third: lines = h / 3; break;
    case CursorSize::lower_half: lines = h / 2; break;
    case CursorSize::two_thirds: lines = h * 2 / 3; break;
    case CursorSize::block: lines = h; break;
  }
  // Every size but none reaches the cell's last line: of 16 lines, lower_third takes 16 / 3 = 5
  // and covers 11 to 15.
  return {h - lines, h - 1};
}

CursorSize nearest_cursor_size(machine::CursorLines lines) {
  if (!lines.any()) return CursorSize::none;
  CursorSize best = CursorSize::underline;
  int fewest = machine::cell_scan_lines + 1;
  for (CursorSize size : {CursorSize::underline, CursorSize::lower_third, CursorSize::lower_half,
                          CursorSize::two_thirds, CursorSize::block}) {
    const machine::CursorLines c = console_cursor_lines(size);
    int differ = 0;
    for (int y = 0; y < machine::cell_scan_lines; ++y)
      differ += (y >= lines.first && y <= lines.last) != (y >= c.first && y <= c.last);
    if (differ < fewest) {
      fewest = differ;
      best = size;
    }
  }
  return best;
}

ConsoleScreen console_screen(const machine::MonitorState& look) {
  ConsoleScreen out;
  for (int row = 0; row < machine::text_rows; ++row)
    for (int col = 0; col < machine::text_columns; ++col)
      out.cells[row * machine::text_columns + col] = console_cell(look.cell(col, row));
  out.colours = text_colours(look);
  return out;
}

ConsoleCursor console_cursor(const machine::MonitorState& look) {
  if (look.cursor_phase < 0) return {};
  return {true, look.cursor_col, look.cursor_row, nearest_cursor_size(look.cursor_lines)};
}

bool cell_needs_writing(const machine::ChangeTracker& changes, const ConsoleScreen& shown, const TextColours& colours,
                        int i, std::uint16_t cell) {
  const std::size_t at = static_cast<std::size_t>(i);
  if (changes.cell_changed(i % machine::text_columns, i / machine::text_columns) && shown.cells[at] != cell)
    return true;
  const int attribute = shown.cells[at] >> 8, fg = attribute & 0x0F, bg = attribute >> 4;
  return shown.colours[fg] != colours[fg] || shown.colours[bg] != colours[bg];
}

}  // namespace hosts::vt
