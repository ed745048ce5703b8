/*
 * Draws a machine's screen into a frame of terminal cells: a cell for each character in text
 * modes, half blocks in mode 0x13, or a short notice when the terminal is too small. The text path
 * also records whether it met blinking cells or a cursor. next_blink_change_us relies on those
 * flags, so its answer concerns the frame composed last and is to be asked for after compose.
 */
#include "hosts/terminal/compose.h"

#include <algorithm>
#include <array>

#include "base/utf8.h"
#include "hosts/realtime/host_clock.h"
#include "machine/crt.h"
#include "machine/machine.h"
#include "machine/monitor.h"

namespace hosts::terminal {

using machine::Machine;
using machine::Video;

std::string size_message_line(int line, int width, int height) {
  if (line == 0) return "Ten terminal ma " + std::to_string(width) + "x" + std::to_string(height) + ".";
  return "Ekran potrzebuje 80x25: powiększ okno.";
}

Frame Composer::compose(const Machine& m, int width, int height) {
  Frame f(std::max(width, 0), std::max(height, 0), make_cell(U' ', no_colour, terminal_colour_8bit(0, 0, 0, caps_)));
  // Only compose_text raises these flags, so they are cleared here to keep an earlier text screen
  // from asking for redraws of a graphics screen or the notice.
  blink_seen_ = cursor_seen_ = false;
  if (width < min_columns || height < min_rows) {
    compose_size_message(f);
  } else if (m.video().mode() == 0x13) {
    compose_graphics(m, f);
  } else {
    compose_text(m, f, machine::crt::frame_at(m.now_us()));
  }
  return f;
}

void Composer::compose_text(const Machine& m, Frame& f, std::uint64_t frame_no) {
  const Video& video = m.video();
  glyphs_.update(video.font());
  std::array<Colour, 16> colours;
  // A colour takes two lookups: the attribute's number selects a palette entry, and that entry
  // selects the DAC register holding the colour.
  for (std::size_t i = 0; i < 16; ++i) colours[i] = terminal_colour(video.dac().reg(video.palette()[i]), caps_);
  // The BIOS keeps the cursor's place for page 0 at 0x50 (column) and 0x51 (row).
  const machine::TextPhases phases =
      text_phases(video, m.bios_data()[machine::bda_cursor_col], m.bios_data()[machine::bda_cursor_row], frame_no);
  const bool blink_on = phases.blink_enabled;
  const bool blink_shown = phases.blink_shown;
  const int left = (f.width - min_columns) / 2;
  const int top = (f.height - min_rows) / 2;
  const std::uint8_t* mem = video.text_memory();
  for (int r = 0; r < min_rows; ++r) {
    for (int c = 0; c < min_columns; ++c) {
      // A row is 160 bytes of character and attribute pairs: row 1, column 2 has its character at
      // 164 and its attribute at 165.
      const std::uint8_t ch = mem[r * 160 + c * 2];
      const std::uint8_t attr = mem[r * 160 + c * 2 + 1];
      Colour fg = colours[attr & 0x0F];
      // With blinking enabled, the top bit is the blink flag and only three bits are left for the
      // background: 0x9F has background 1 then, and 9 otherwise.
      Colour bg = colours[blink_on ? (attr >> 4) & 0x07 : attr >> 4];
      Cell cell = make_cell(glyphs_[ch], fg, bg);
      if (blink_on && (attr & 0x80) && cell.fg != no_colour) {
        // Noted in both phases, since a hidden character still needs a redraw when it comes back.
        blink_seen_ = true;
        if (!blink_shown) cell = make_cell(U' ', bg, bg);  // the off phase: foreground in the background colour
      }
      f.at(left + c, top + r) = cell;
    }
  }
  // A terminal cell has no scan lines: every cursor shape the monitor shows is an underline.
  if (phases.cursor_present) {
    // Set even while the cursor is in its off phase, for the same reason.
    cursor_seen_ = true;
    if (phases.cursor_on) {
      const int c = phases.cursor_col, r = phases.cursor_row;
      Cell& cell = f.at(left + c, top + r);
      const std::uint8_t attr = mem[r * 160 + c * 2 + 1];
      // The cursor is drawn in the cell's foreground colour, whatever the blink phase.
      cell = make_cell(cell.ch, colours[attr & 0x0F], cell.bg, true);
    }
  }
}

void Composer::compose_graphics(const Machine& m, Frame& f) {
  constexpr int src_w = 320, src_h = 200;
  const Video& video = m.video();
  std::array<std::array<std::uint8_t, 3>, 256> rgb;
  for (std::size_t i = 0; i < 256; ++i) {
    const machine::Rgb& d = video.dac().reg(static_cast<std::uint8_t>(i));
    rgb[i] = {dac_to_8bit(d.r), dac_to_8bit(d.g), dac_to_8bit(d.b)};
  }
  // A half-block pixel is about square; 320x200 filled a 4:3 screen.
  const int px_w = std::min(f.width, f.height * 2 * 4 / 3);
  // An 80x25 terminal gives px_w = min(80, 66) = 66 and px_h = min(50, 49) = 49, made even as 48:
  // 24 rows of cells.
  const int px_h = std::min(f.height * 2, px_w * 3 / 4) & ~1;  // whole cells
  // pixel() divides by both sizes, so neither may be zero.
  if (px_w <= 0 || px_h <= 0) return;
  const int left = (f.width - px_w) / 2;
  const int top = (f.height - px_h / 2) / 2;
  const std::uint8_t* fb = video.frame_buffer();
  auto pixel = [&](int x, int y) {
    // Each target pixel averages a box of source pixels: at px_w 66, x = 0 covers columns 0 to 3.
    // When the target is wider than the source, x0 + 1 still leaves one column, so n is never
    // zero.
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
    // Adding n / 2 rounds to the nearest value: a sum of 7 over 4 pixels gives 2, not 1.
    return terminal_colour_8bit(static_cast<std::uint8_t>((sum[0] + n / 2) / n),
                                static_cast<std::uint8_t>((sum[1] + n / 2) / n),
                                static_cast<std::uint8_t>((sum[2] + n / 2) / n), caps_);
  };
  // One cell shows two pixel rows, the upper as foreground and the lower as background; the even
  // px_h keeps y + 1 inside the picture.
  for (int y = 0; y < px_h; y += 2) {
    for (int x = 0; x < px_w; ++x) {
      f.at(left + x, top + y / 2) = make_cell(U'▀', pixel(x, y), pixel(x, y + 1));
    }
  }
}

void Composer::compose_size_message(Frame& f) {
  const Colour grey = terminal_colour_8bit(0xAA, 0xAA, 0xAA, caps_);
  const Colour black = terminal_colour_8bit(0, 0, 0, caps_);
  // At height 25 the lines go to rows 11 and 12; at height 1 only the first is drawn.
  const int top = std::max(0, f.height / 2 - 1);
  for (int line = 0; line < 2 && top + line < f.height; ++line) {
    // One cell a character, not a byte: "powiększ" is eight cells wide, not nine. Every character
    // of the messages takes one column, so the count of characters is the width.
    const std::string bytes = size_message_line(line, f.width, f.height);
    std::u32string text;
    for (std::size_t i = 0; i < bytes.size();) text += utf8::next_lenient(bytes, i);
    // Cut before centring, so that left cannot become negative.
    if (static_cast<int>(text.size()) > f.width) text.resize(static_cast<std::size_t>(f.width));
    const int left = (f.width - static_cast<int>(text.size())) / 2;
    for (std::size_t i = 0; i < text.size(); ++i)
      f.at(left + static_cast<int>(i), top + line) = make_cell(glyphs_.shown(text[i]), grey, black);
  }
}

// Counts in CRT frames and converts back, so the result is the start of the frame in which a phase
// changes, or realtime::never when there is no such frame.
std::uint64_t Composer::next_blink_change_us(std::uint64_t t_us) const {
  const std::uint64_t next = machine::next_phase_change_frame(machine::crt::frame_at(t_us), blink_seen_, cursor_seen_);
  return next == machine::no_phase_change ? realtime::never : machine::crt::frame_start_us(next);
}

}  // namespace hosts::terminal
