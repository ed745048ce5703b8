#include "hosts/terminal/text/compose.h"

#include <algorithm>
#include <array>

#include "base/utf8.h"
#include "machine/machine.h"
#include "machine/video.h"

namespace hosts::terminal {

using machine::Machine;
using machine::MonitorState;

namespace {

// Every cell of a terminal of this size, row by row: `inside(x, y)` where it gives one, else
// the black margin.
template <class Put, class Inside>
void put_every_cell(int width, int height, const Cell& margin, Put& put, Inside&& inside) {
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      Cell cell = margin;
      inside(x, y, cell);
      put(x, y, cell);
    }
}

template <class Put>
void put_size_message(int width, int height, const TerminalSetup& setup, const GlyphTable& glyphs, const Cell& margin,
                      Put& put) {
  const Colour grey = terminal_colour_8bit(0xAA, 0xAA, 0xAA, setup);
  const Colour black = terminal_colour_8bit(0, 0, 0, setup);
  const int top = std::max(0, height / 2 - 1);
  std::array<std::u32string, 2> lines;
  for (int line = 0; line < 2 && top + line < height; ++line) {
    // One cell a character, not a byte: "powiększ" is eight cells wide, not nine. Every character
    // of the messages takes one column, so the count of characters is the width.
    const std::string bytes = size_message_line(line, width, height);
    std::u32string& text = lines[static_cast<std::size_t>(line)];
    for (std::size_t i = 0; i < bytes.size();) text += utf8::next_lenient(bytes, i);
    if (static_cast<int>(text.size()) > width) text.resize(static_cast<std::size_t>(width));
  }
  put_every_cell(width, height, margin, put, [&](int x, int y, Cell& cell) {
    if (y < top || y >= top + 2) return;
    const std::u32string& text = lines[static_cast<std::size_t>(y - top)];
    const int left = (width - static_cast<int>(text.size())) / 2;
    if (x >= left && x < left + static_cast<int>(text.size()))
      cell = make_cell(glyphs.shown(text[static_cast<std::size_t>(x - left)]), grey, black);
  });
}

template <class Put>
void put_graphics(const MonitorState& look, int width, int height, const TerminalSetup& setup, const Cell& margin,
                  Put& put) {
  constexpr int src_w = 320, src_h = 200;
  std::array<std::array<std::uint8_t, 3>, 256> rgb;
  for (std::size_t i = 0; i < 256; ++i) {
    const machine::Rgb& d = look.video->dac().reg(static_cast<std::uint8_t>(i));
    rgb[i] = {machine::dac_to_8bit(d.r), machine::dac_to_8bit(d.g), machine::dac_to_8bit(d.b)};
  }
  // A half-block pixel is about square; 320x200 filled a 4:3 screen.
  const int px_w = std::min(width, height * 2 * 4 / 3);
  const int px_h = std::min(height * 2, px_w * 3 / 4) & ~1;  // whole cells
  const int left = (width - px_w) / 2;
  const int top = (height - px_h / 2) / 2;
  const std::uint8_t* fb = look.memory.data();
  auto pixel = [&](int x, int y) {
    int x0 = x * src_w / px_w, x1 = std::max((x + 1) * src_w / px_w, x0 + 1);
    int y0 = y * src_h / px_h, y1 = std::max((y + 1) * src_h / px_h, y0 + 1);
    unsigned sum[3] = {0, 0, 0}, n = 0;
    for (int sy = y0; sy < y1; ++sy)
      for (int sx = x0; sx < x1; ++sx) {
        const auto& c = rgb[fb[sy * src_w + sx]];
        sum[0] += c[0];
        sum[1] += c[1];
        sum[2] += c[2];
        ++n;
      }
    return terminal_colour_8bit(static_cast<std::uint8_t>((sum[0] + n / 2) / n),
                                static_cast<std::uint8_t>((sum[1] + n / 2) / n),
                                static_cast<std::uint8_t>((sum[2] + n / 2) / n), setup);
  };
  put_every_cell(width, height, margin, put, [&](int x, int y, Cell& cell) {
    if (px_w <= 0 || px_h <= 0 || x < left || x >= left + px_w || y < top || y >= top + px_h / 2) return;
    const int px = x - left, py = (y - top) * 2;
    cell = make_cell(U'▀', pixel(px, py), pixel(px, py + 1));
  });
}

}  // namespace

std::string size_message_line(int line, int width, int height) {
  if (line == 0) return "Ten terminal ma " + std::to_string(width) + "x" + std::to_string(height) + ".";
  return "Ekran potrzebuje 80x25: powiększ okno.";
}

Composer::Composer(const TerminalSetup& setup, ProgramGlyphs program)
    : setup_(setup),
      glyphs_(program, setup.repertoire),
      foreground_seen_(static_cast<std::size_t>(min_columns) * min_rows) {}

Frame Composer::compose(const Machine& m, int width, int height) {
  Frame f(std::max(width, 0), std::max(height, 0));
  auto put = [&f](int x, int y, const Cell& cell) { f.at(x, y) = cell; };
  compose_cells(machine::monitor_state(m), f.width, f.height, nullptr, put);
  // What present() knows of the cells is this frame's now: its next look starts afresh.
  changes_ = machine::ChangeTracker();
  return f;
}

std::string Composer::present(const MonitorState& look, int width, int height, Renderer& out) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  changes_.update(look);
  const bool every = out.begin(width, height) || changes_.all();
  auto put = [&out](int x, int y, const Cell& cell) { out.put(x, y, cell); };
  if (every || changes_.changed()) compose_cells(look, width, height, every ? nullptr : &changes_, put);
  return out.finish();
}

template <class Put>
void Composer::compose_cells(const MonitorState& look, int width, int height, const machine::ChangeTracker* changes,
                             Put&& put) {
  const Cell margin = make_cell(U' ', no_colour, terminal_colour_8bit(0, 0, 0, setup_));
  if (width < min_columns || height < min_rows) {
    seen_ = {};
    // The message changes with the terminal's size only, which the renderer draws afresh.
    if (!changes) put_size_message(width, height, setup_, glyphs_, margin, put);
    return;
  }
  if (look.graphics()) {
    seen_ = {};
    bool any = !changes;
    for (int y = 0; y < 200 && !any; ++y) any = !changes->line(y).empty();
    // Each terminal pixel is a mean of several: a changed pixel may show in any cell.
    if (any) put_graphics(look, width, height, setup_, margin, put);
    return;
  }
  glyphs_.update(look.video->font());
  for (std::uint8_t i = 0; i < 16; ++i) colours_[i] = terminal_colour(look.colour(i), setup_);
  const int left = (width - min_columns) / 2;
  const int top = (height - min_rows) / 2;
  if (changes) {
    for (int row = 0; row < min_rows; ++row) {
      if (!changes->row_changed(row)) continue;
      for (int col = 0; col < min_columns; ++col)
        if (changes->cell_changed(col, row)) put(left + col, top + row, text_cell(look, col, row));
    }
  } else {
    put_every_cell(width, height, margin, put, [&](int x, int y, Cell& cell) {
      const int col = x - left, row = y - top;
      if (col >= 0 && col < min_columns && row >= 0 && row < min_rows) cell = text_cell(look, col, row);
    });
  }
  seen_ = text_seen(look);
}

Cell Composer::text_cell(const MonitorState& look, int col, int row) {
  const machine::ShownCell shown = look.cell(col, row);
  const Colour fg = colours_[shown.fg], bg = colours_[shown.bg];
  Cell cell = make_cell(glyphs_[shown.code], fg, bg);
  const bool foreground = cell.fg != no_colour;
  foreground_seen_[static_cast<std::size_t>(row * min_columns + col)] = foreground;
  if (shown.hidden && foreground) cell = make_cell(U' ', bg, bg);  // the foreground in the background colour
  // The cursor is drawn in the cell's foreground colour, whatever the blink phase; a terminal
  // cell has no scan lines, so every cursor shape the monitor shows is an underline.
  if (shown.cursor) cell = make_cell(cell.ch, fg, cell.bg, true);
  return cell;
}

machine::PhasesSeen Composer::text_seen(const MonitorState& look) const {
  machine::PhasesSeen seen = look.seen();
  if (!seen.blink) return seen;  // no cell blinks
  // A blinking cell shows its blink only where its foreground can be seen.
  seen.blink = false;
  for (int row = 0; row < min_rows && !seen.blink; ++row)
    for (int col = 0; col < min_columns && !seen.blink; ++col)
      seen.blink = look.cell(col, row).blinks && foreground_seen_[static_cast<std::size_t>(row * min_columns + col)];
  return seen;
}

}  // namespace hosts::terminal
