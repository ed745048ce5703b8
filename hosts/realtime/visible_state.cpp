#include "hosts/realtime/visible_state.h"

#include <algorithm>

#include "machine/machine.h"
#include "machine/raster.h"

namespace machine::realtime {

namespace {

using crt::blink_half_frames;
using crt::cursor_half_frames;
using crt::frame_start_us;
constexpr std::size_t frame_buffer_bytes = 320 * 200;

std::uint64_t next_multiple_after(std::uint64_t n, std::uint64_t k) { return (n / k + 1) * k; }

}  // namespace

VisibleState visible_state(const Machine& m) {
  const Video& v = m.video();
  VisibleState s;
  s.mode = v.mode();
  s.dac_generation = v.dac().generation();
  if (v.mode() == 0x13) {
    s.memory.assign(v.frame_buffer(), v.frame_buffer() + frame_buffer_bytes);
    return s;
  }
  s.memory.assign(v.text_memory(), v.text_memory() + text_bytes);
  s.font_generation = v.font().generation();
  s.palette = v.palette();
  s.blink_enabled = v.blink_enabled();
  const std::uint64_t frame = crt::frame_at(m.now_us());
  if (v.blink_enabled()) {
    for (int i = 1; i < text_bytes; i += 2) {
      if (s.memory[static_cast<std::size_t>(i)] & 0x80) {
        s.blink_phase = static_cast<int>((frame / blink_half_frames) % 2);
        break;
      }
    }
  }
  const std::uint8_t col = m.bios_data()[bda_cursor_col], row = m.bios_data()[bda_cursor_row];
  const CursorLines lines = cursor_lines(v.cursor_shape());
  if (v.cursor_visible() && lines.first <= lines.last && col < text_columns && row < text_rows) {
    s.cursor_phase = static_cast<int>((frame / cursor_half_frames) % 2);
    s.cursor_shape = v.cursor_shape();
    s.cursor_col = col;
    s.cursor_row = row;
  }
  return s;
}

std::uint64_t next_phase_change_us(const VisibleState& shown, std::uint64_t t_us) {
  const std::uint64_t frame = crt::frame_at(t_us);
  std::uint64_t next = never;
  if (shown.blink_phase >= 0) next = std::min(next, next_multiple_after(frame, blink_half_frames));
  if (shown.cursor_phase >= 0) next = std::min(next, next_multiple_after(frame, cursor_half_frames));
  return next == never ? never : frame_start_us(next);
}

}  // namespace machine::realtime
