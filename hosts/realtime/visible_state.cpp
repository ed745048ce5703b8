/*
 * Gathers from the machine what the picture depends on now, compares two such states, and finds
 * when a shown phase next changes. Fields that cannot affect the picture keep their defaults, and
 * both the comparison and the phase forecast rely on that.
 */
#include "hosts/realtime/visible_state.h"

#include <cstring>

#include "machine/machine.h"
#include "machine/monitor.h"

namespace hosts::realtime {

using machine::Machine;
using machine::text_bytes;

namespace {

constexpr std::size_t frame_buffer_bytes = 320 * 200;

}  // namespace

// Every member, as a defaulted comparison would; the memory by memcmp: where the compiler keeps
// small functions out of line (the browser's -Os), a byte-wise std::equal is a call a byte.
bool operator==(const VisibleState& a, const VisibleState& b) {
  // The cheap fields come first, so the memory is compared only when they agree. The size check
  // must precede memcmp, which reads a.memory.size() bytes from both.
  return a.mode == b.mode && a.font_generation == b.font_generation && a.dac_generation == b.dac_generation &&
         a.palette == b.palette && a.blink_enabled == b.blink_enabled && a.blink_phase == b.blink_phase &&
         a.cursor_phase == b.cursor_phase && a.cursor_lines == b.cursor_lines && a.cursor_col == b.cursor_col &&
         a.cursor_row == b.cursor_row && a.memory.size() == b.memory.size() &&
         (a.memory.empty() || std::memcmp(a.memory.data(), b.memory.data(), a.memory.size()) == 0);
}

VisibleState visible_state(const Machine& m) {
  VisibleState s;
  read_visible_state(m, s);
  return s;
}

void read_visible_state(const Machine& m, VisibleState& s) {
  const machine::Video& v = m.video();
  // Taken out before the reset and put back after it, so the vector's capacity survives while
  // every other field returns to its default.
  std::vector<std::uint8_t> memory = std::move(s.memory);
  s = VisibleState{};
  s.memory = std::move(memory);
  s.mode = v.mode();
  s.dac_generation = v.dac().generation();
  if (v.mode() == 0x13) {
    s.memory.assign(v.frame_buffer(), v.frame_buffer() + frame_buffer_bytes);
    // Font, palette, blink and cursor stay at their defaults, so changes to them cause no
    // difference in this mode.
    return;
  }
  s.memory.assign(v.text_memory(), v.text_memory() + text_bytes);
  s.font_generation = v.font().generation();
  s.palette = v.palette();
  s.blink_enabled = v.blink_enabled();
  const machine::TextPhases phases =
      text_phases(v, m.bios_data()[machine::bda_cursor_col], m.bios_data()[machine::bda_cursor_row],
                  machine::crt::frame_at(m.now_us()));
  if (phases.blink_enabled) {
    // Attributes are the odd bytes, and bit 7 asks for blinking. One such cell is enough: 0x87 at
    // byte 1 ends the search at once.
    for (int i = 1; i < text_bytes; i += 2) {
      if (s.memory[static_cast<std::size_t>(i)] & 0x80) {
        s.blink_phase = phases.blink_shown ? 0 : 1;
        break;
      }
    }
  }
  if (phases.cursor_present) {
    s.cursor_phase = phases.cursor_on ? 0 : 1;
    s.cursor_lines = phases.cursor;
    s.cursor_col = static_cast<std::uint8_t>(phases.cursor_col);
    s.cursor_row = static_cast<std::uint8_t>(phases.cursor_row);
  }
}

std::uint64_t next_phase_change_us(const VisibleState& shown, std::uint64_t t_us) {
  // A phase of -1 is passed as not shown, so its changes set no wake-up time.
  const std::uint64_t next =
      machine::next_phase_change_frame(machine::crt::frame_at(t_us), shown.blink_phase >= 0, shown.cursor_phase >= 0);
  return next == machine::no_phase_change ? never : machine::crt::frame_start_us(next);
}

}  // namespace hosts::realtime
