/*
 * Compares each look with the last one that showed something new and notes which text cells, or
 * which span of each graphics line, now show something else. update sets changed_ and all_ before
 * comparing, since both compare functions read them, and replaces state_ only afterwards, since
 * they still need the old look. What counts is the resolved colour, not the raw byte, so cells_
 * and dac_ keep the colours shown before.
 */
#include "machine/change_tracker.h"

#include <algorithm>
#include <cstring>

#include "machine/video.h"

namespace machine {

namespace {

constexpr int graphics_width = 320;
constexpr int graphics_height = 200;

}  // namespace

bool ChangeTracker::update(const MonitorState& look) {
  // At the first look state_ holds no earlier look, so looked_ is tested first and everything
  // counts as changed.
  changed_ = !looked_ || !(look == state_);
  all_ = !looked_ || look.graphics() != state_.graphics();
  // The cursor's lines are drawn in its cell only, but a change of them is drawn everywhere, as
  // a new font is: both are rare.
  if (changed_ && !look.graphics())
    all_ = all_ || look.font_generation != state_.font_generation || look.cursor_lines != state_.cursor_lines;
  const bool any = look.graphics() ? compare_graphics(look) : compare_text(look);
  if (changed_) state_ = look;
  looked_ = true;
  return any;
}

bool ChangeTracker::cell_changed(int col, int row) const {
  return cell_changed_[static_cast<std::size_t>(row * text_columns + col)];
}

bool ChangeTracker::compare_text(const MonitorState& look) {
  // After the first text look the size stays the same, so resize leaves the old pictures in place
  // for the comparison. The flags are cleared even when nothing changed, or the marks of the
  // previous look would remain.
  cells_.resize(static_cast<std::size_t>(text_columns) * text_rows);
  cell_changed_.assign(cells_.size(), false);
  row_changed_.fill(false);
  if (!changed_) return false;
  std::array<Rgb, 16> colours;
  for (std::uint8_t i = 0; i < 16; ++i) colours[i] = look.colour(i);
  // Where only the screen's bytes changed, only the cells whose bytes did can show anything new.
  const bool bytes_only = !all_ && look.dac_generation == state_.dac_generation && look.palette == state_.palette &&
                          look.blink_phase == state_.blink_phase && look.cursor_phase == state_.cursor_phase &&
                          look.cursor_col == state_.cursor_col && look.cursor_row == state_.cursor_row;
  const std::uint8_t* now_bytes = look.memory.data();
  const std::uint8_t* was_bytes = state_.memory.data();
  bool any = false;
  for (int row = 0; row < text_rows; ++row) {
    for (int col = 0; col < text_columns; ++col) {
      const std::size_t at = static_cast<std::size_t>(row * text_columns + col) * 2;
      if (bytes_only && now_bytes[at] == was_bytes[at] && now_bytes[at + 1] == was_bytes[at + 1]) continue;
      const ShownCell c = look.cell(col, row);
      const CellLook now{c.code, c.hidden, c.cursor, colours[c.fg], colours[c.bg]};
      const std::size_t i = static_cast<std::size_t>(row * text_columns + col);
      // When all_ is set, cells_ may date from before a spell in graphics mode, so an equal entry
      // proves nothing and the cell is marked anyway.
      if (!all_ && now == cells_[i]) continue;
      cells_[i] = now;
      cell_changed_[i] = true;
      row_changed_[static_cast<std::size_t>(row)] = true;
      any = true;
    }
  }
  return any;
}

bool ChangeTracker::compare_graphics(const MonitorState& look) {
  lines_.assign(graphics_height, Span{});
  if (!changed_) return false;
  const std::array<Rgb, 256>& dac = look.video->dac().regs();
  // Equal bytes mean an equal picture only while the DAC is unchanged; otherwise each line has to
  // be compared pixel by pixel.
  const bool same_dac = !all_ && look.dac_generation == state_.dac_generation;
  bool any = false;
  for (int y = 0; y < graphics_height; ++y) {
    Span& s = lines_[static_cast<std::size_t>(y)];
    if (all_) {
      s = {0, graphics_width};
      any = true;
      continue;
    }
    const std::uint8_t* now = look.memory.data() + y * graphics_width;
    const std::uint8_t* was = state_.memory.data() + y * graphics_width;
    if (same_dac && std::memcmp(now, was, graphics_width) == 0) continue;
    // A pixel changed when its colour did: another index of the same colour shows the same.
    auto same = [&](int x) { return dac[now[x]] == dac_[was[x]]; };
    // The two ends close in on the changed pixels: if only 10 and 50 differ, the span is 10 to 51,
    // with the unchanged pixels between them included. If none differ, first reaches 320 and the
    // span is empty.
    int first = 0, end = graphics_width;
    while (first < end && same(first)) ++first;
    while (end > first && same(end - 1)) --end;
    s = {first, end};
    any = any || first < end;
  }
  // Replaced only after the loop, because same looks up the old pixels in the old colours.
  dac_ = dac;
  return any;
}

}  // namespace machine
