// What the terminal should show of the machine at one moment.
//
//   Text mode: the 80x25 cells centred in the terminal, each glyph as its identity character,
//   colours through the attribute palette and the DAC; blinking cells and the cursor as the
//   monitor shows them (machine/monitor.h), the cursor, where the shape shows one, as an
//   underline (a terminal cell has no scan lines). The margins are black.
//   Mode 0x13: the 320x200 frame buffer as upper-half blocks (two pixels a cell), scaled to the
//   largest 4:3 area that fits, each terminal pixel the mean colour of the pixels it covers.
//   A terminal smaller than 80x25: a message saying so, until it is resized.
//
// compose() makes the whole frame. present() hands a Renderer only what the change tracker
// (machine/change_tracker.h) found changed since the last present: the text cells that changed,
// the whole picture of mode 0x13 when any of its pixels did, everything when the renderer or the
// tracker starts afresh.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "hosts/terminal/text/colour.h"
#include "hosts/terminal/text/frame.h"
#include "hosts/terminal/text/glyphs.h"
#include "hosts/terminal/text/renderer.h"
#include "machine/change_tracker.h"
#include "machine/monitor.h"

namespace machine {
class Machine;
}

namespace hosts::terminal {

inline constexpr int min_columns = 80;
inline constexpr int min_rows = 25;

// The lines of the message a too-small terminal shows.
std::string size_message_line(int line, int width, int height);

class Composer {
 public:
  explicit Composer(const TerminalSetup& setup, ProgramGlyphs program = {});

  // The whole frame for a terminal of this size (the next present() composes every cell again).
  Frame compose(const machine::Machine& m, int width, int height);
  // The bytes that bring `out` to what `look` shows in a terminal of this size.
  std::string present(const machine::MonitorState& look, int width, int height, Renderer& out);

  // Whether the last frame shows something that blinks: a blinking cell that can be seen, or the
  // cursor. The host then wakes for the next phase change even when nothing else happens.
  bool blinking() const { return seen_.blink || seen_.cursor; }
  // When, after t, the next phase change of what the last frame showed blinking happens.
  std::uint64_t next_blink_change_us(std::uint64_t t_us) const { return machine::next_phase_change_us(seen_, t_us); }

 private:
  // Puts the cells of a terminal of this size: all of them, or (`changes` given) the text cells
  // it found changed.
  template <class Put>
  void compose_cells(const machine::MonitorState& look, int width, int height, const machine::ChangeTracker* changes,
                     Put&& put);
  // Text cell (col, row), noting whether its foreground can be seen.
  Cell text_cell(const machine::MonitorState& look, int col, int row);
  // What of the moving parts the text cells show, now that they are composed.
  machine::PhasesSeen text_seen(const machine::MonitorState& look) const;

  TerminalSetup setup_;  // what of it the cells need: the colours, the repertoire
  GlyphTable glyphs_;
  std::array<Colour, 16> colours_{};   // the text colours, for the look being composed
  std::vector<bool> foreground_seen_;  // for each text cell, whether its foreground can be seen
  machine::ChangeTracker changes_;     // what present() looked at last
  machine::PhasesSeen seen_;
};

}  // namespace hosts::terminal
