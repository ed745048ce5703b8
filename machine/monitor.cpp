/*
 * Captures what the monitor shows as a MonitorState, compares two such looks, and works out when a
 * blink or cursor phase next turns. The monitor_state overloads start from an empty look, while
 * read_monitor_state refills one that the caller keeps; all end in the same Video reader. That
 * reader leaves at its default whatever the picture does not depend on, and the comparison relies
 * on this.
 */
#include "machine/monitor.h"

#include <algorithm>
#include <cstring>

#include "machine/machine.h"
#include "machine/video.h"

namespace machine {

namespace {

constexpr std::uint16_t cursor_off_bit = 0x2000;
constexpr int emulated_cell_lines = 8;
constexpr std::size_t frame_buffer_bytes = 320 * 200;

// Strictly after n, even when n is itself a multiple: with k = 16, 15 gives 16 and 16 gives 32.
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
  if (first > last) return {};
  return {first, last};
}

const Rgb& MonitorState::colour(std::uint8_t i) const { return video->dac().reg(palette[i & 0x0F]); }

// Every member that counts, as a defaulted comparison would; the memory by memcmp: where the
// compiler keeps small functions out of line (the browser's -Os), a byte-wise std::equal is a
// call a byte.
bool operator==(const MonitorState& a, const MonitorState& b) {
  // With no cursor on the screen its place and lines are ignored, so moving a hidden cursor leaves
  // the looks equal. The frame number is not compared at all: the phases carry its visible effect.
  const bool same_cursor = a.cursor_phase < 0 || (a.cursor_lines == b.cursor_lines && a.cursor_col == b.cursor_col &&
                                                  a.cursor_row == b.cursor_row);
  return a.mode == b.mode && a.font_generation == b.font_generation && a.dac_generation == b.dac_generation &&
         a.palette == b.palette && a.blink_enabled == b.blink_enabled && a.blink_phase == b.blink_phase &&
         a.cursor_phase == b.cursor_phase && same_cursor && a.memory.size() == b.memory.size() &&
         (a.memory.empty() || std::memcmp(a.memory.data(), b.memory.data(), a.memory.size()) == 0);
}

void read_monitor_state(const Video& v, int cursor_col, int cursor_row, std::uint64_t frame, MonitorState& s) {
  // The buffer is moved out before the reset and put back after it, so its capacity survives for
  // the assign below.
  std::vector<std::uint8_t> memory = std::move(s.memory);
  s = MonitorState{};
  s.memory = std::move(memory);
  s.video = &v;
  s.frame = frame;
  s.mode = v.mode();
  s.dac_generation = v.dac().generation();
  if (s.graphics()) {
    s.memory.assign(v.frame_buffer(), v.frame_buffer() + frame_buffer_bytes);
    // Font, palette, blink and cursor keep their defaults here, so a change to them cannot make
    // two graphics looks differ.
    return;
  }
  s.memory.assign(v.text_memory(), v.text_memory() + text_bytes);
  s.font_generation = v.font().generation();
  s.palette = v.palette();
  s.blink_enabled = v.blink_enabled();
  if (s.blink_enabled) {
    // Attributes are the odd bytes; one with bit 7 set is enough to make the phase count.
    for (int i = 1; i < text_bytes; i += 2) {
      if (s.memory[static_cast<std::size_t>(i)] & 0x80) {
        s.blink_phase = blink_shown_at(frame) ? 0 : 1;
        break;
      }
    }
  }
  s.cursor_lines = cursor_lines(v.cursor_shape());
  s.cursor_col = cursor_col;
  s.cursor_row = cursor_row;
  const bool on_screen = cursor_col >= 0 && cursor_col < text_columns && cursor_row >= 0 && cursor_row < text_rows;
  if (s.cursor_lines.any() && on_screen) s.cursor_phase = cursor_on_at(frame) ? 0 : 1;
}

void read_monitor_state(const Machine& m, MonitorState& into) {
  read_monitor_state(m.video(), m.bios_data()[bda_cursor_col], m.bios_data()[bda_cursor_row], crt::frame_at(m.now_us()),
                     into);
}

MonitorState monitor_state(const Video& video, int cursor_col, int cursor_row, std::uint64_t frame) {
  MonitorState s;
  read_monitor_state(video, cursor_col, cursor_row, frame, s);
  return s;
}

MonitorState monitor_state(const Machine& m) {
  MonitorState s;
  read_monitor_state(m, s);
  return s;
}

std::uint64_t next_phase_change_us(PhasesSeen seen, std::uint64_t t_us) {
  const std::uint64_t frame = crt::frame_at(t_us);
  std::uint64_t next = no_phase_change;
  if (seen.blink) next = std::min(next, next_multiple_after(frame, crt::blink_half_frames));
  // In frame 20, with halves of 16 and 8 frames, the blink turns at 32 and the cursor at 24, so 24
  // wins.
  if (seen.cursor) next = std::min(next, next_multiple_after(frame, crt::cursor_half_frames));
  return next == no_phase_change ? next : crt::frame_start_us(next);
}

}  // namespace machine
