#include "hosts/vt/console_frame.h"

#include <algorithm>

#include "machine/crt.h"
#include "machine/machine.h"
#include "machine/raster.h"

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

std::uint8_t shown_attribute(std::uint8_t attribute, bool blink_enabled, bool blink_shown) {
  if (!blink_enabled || !(attribute & 0x80)) return attribute;
  const std::uint8_t background = attribute & 0x70;
  if (blink_shown) return static_cast<std::uint8_t>(background | (attribute & 0x0F));
  return static_cast<std::uint8_t>(background | background >> 4);
}

void read_console_frame(const machine::Machine& m, ConsoleFrame& into) {
  const machine::Video& video = m.video();
  const machine::RasterState state = machine::raster_state(m);
  const machine::TextPhases phases = machine::text_phases(video, state.cursor_col, state.cursor_row, state.frame);
  const std::uint8_t* text = video.text_memory();
  into.blink_seen = false;
  for (int i = 0; i < screen_cells; ++i) {
    const std::uint8_t attribute = text[i * 2 + 1];
    into.blink_seen |= phases.blink_enabled && (attribute & 0x80);
    into.cells[i] = static_cast<std::uint16_t>(
        text[i * 2] | shown_attribute(attribute, phases.blink_enabled, phases.blink_shown) << 8);
  }
  into.colours = text_colours(video);
  into.font_generation = video.font().generation();
  into.cursor = {};
  if (phases.cursor_present)
    into.cursor = {true, phases.cursor_col, phases.cursor_row, nearest_cursor_size(phases.cursor)};
}

bool cell_needs_writing(const ConsoleFrame& before, const ConsoleFrame& now, int i) {
  const std::uint16_t cell = now.cells[i];
  if (cell != before.cells[i]) return true;
  const int fg = cell >> 8 & 0x0F, bg = cell >> 12 & 0x0F;
  return before.colours[fg] != now.colours[fg] || before.colours[bg] != now.colours[bg];
}

}  // namespace hosts::vt
