// What the terminal should show of the machine at one moment.
//
//   Text mode: the 80x25 cells centred in the terminal, each glyph as its identity character,
//   colours through the attribute palette and the DAC; attribute bit 7 blinks on the 32-frame
//   period (16 frames shown, 16 drawn in the background colour); the cursor, where the shape
//   shows one, as an underline blinking every 8 frames (machine/monitor.h decides the phases and
//   whether a shape shows: a terminal cell has no scan lines). The margins are black.
//   Mode 0x13: the 320x200 frame buffer as upper-half blocks (two pixels a cell), scaled to the
//   largest 4:3 area that fits, each terminal pixel the mean colour of the pixels it covers.
//   A terminal smaller than 80x25: a message saying so, until it is resized.
#pragma once

#include <cstdint>
#include <string>

#include "machine/crt.h"
#include "hosts/terminal/colour.h"
#include "hosts/terminal/frame.h"
#include "hosts/terminal/glyphs.h"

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
  explicit Composer(Capabilities caps, ProgramGlyphs program = {}) : caps_(caps), glyphs_(program, caps.repertoire) {}

  Frame compose(const machine::Machine& m, int width, int height);

  // Whether the last frame shows something that blinks: a blinking cell that can be seen, or the
  // cursor. The host then wakes for the next phase change even when nothing else happens.
  bool blinking() const { return blink_seen_ || cursor_seen_; }
  // When, after t, the next phase change of what the last frame showed blinking happens.
  std::uint64_t next_blink_change_us(std::uint64_t t_us) const;

  const Capabilities& capabilities() const { return caps_; }

 private:
  void compose_text(const machine::Machine& m, Frame& f, std::uint64_t frame_no);
  void compose_graphics(const machine::Machine& m, Frame& f);
  void compose_size_message(Frame& f);

  Capabilities caps_;
  GlyphTable glyphs_;
  bool blink_seen_ = false;
  bool cursor_seen_ = false;
};

}  // namespace hosts::terminal
