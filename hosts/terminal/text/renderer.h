// Damage-tracked output: a shadow of what the terminal shows, and for each new frame the bytes
// that change the terminal into it.
//
// A present sends only the cells whose visible result differs from the shadow, with the shortest
// cursor move between them (none when adjacent, or the few unchanged cells in between written
// again when that is shorter than a move), only the colours that change since the last cell
// (24-bit foreground and background in separate SGR codes), all as one string, without
// synchronized-output brackets: the output pacer (output_pacer.h) brackets each part of it that
// it sends. A frame equal to the shadow gives no bytes at all. A new size, or invalidate(),
// redraws everything from a cleared screen.
//
// A present may also come in parts (begin, put, finish), from a composer that knows which cells
// may have changed (compose.h): it puts those, in order, and the others stay as the shadow has
// them; the bytes are those render() gives for the whole frame.
#pragma once

#include <string>

#include "hosts/terminal/protocol/terminal_setup.h"
#include "hosts/terminal/text/colour.h"
#include "hosts/terminal/text/frame.h"

namespace hosts::terminal {

class Renderer {
 public:
  explicit Renderer(const TerminalSetup& setup = {}) : reposition_after_non_ascii_(setup.reposition_after_non_ascii) {}

  // The bytes that bring the terminal from the shadow to `next`; the shadow becomes `next`.
  std::string render(const Frame& next);

  // A present in parts. begin() starts one for a terminal of this size, and says whether every
  // cell must be put (a new size, or after invalidate(): the screen is drawn from scratch).
  // put() takes a cell that may have changed, in order (row by row, left to right); finish()
  // gives the bytes.
  bool begin(int width, int height);
  void put(int x, int y, const Cell& cell) {
    if (full_ || !(cell == shadow_.at(x, y))) write(x, y, cell);
  }
  std::string finish();
  // Forgets what the terminal shows (after a stop and continue, or anything that may have
  // disturbed it): the next render redraws everything.
  void invalidate() { valid_ = false; }

  // Cells written by the last render: changed ones, and unchanged ones written again instead of
  // a cursor move.
  int cells_changed() const { return cells_changed_; }
  int cells_written() const { return cells_written_; }

 private:
  // The colours the terminal draws with now; no_colour: not known (as after the SGR 0 that
  // begins a full redraw).
  struct Pen {
    Colour fg = no_colour, bg = no_colour;
    bool underline = false;
  };

  // Sends a cell the terminal does not show yet.
  void write(int x, int y, const Cell& cell);
  void move_to(int x, int y);
  void put_cell(const Cell& cell, int x);
  bool pen_fits(const Cell& cell) const;

  bool reposition_after_non_ascii_;  // the ambiguous-width fallback (TerminalSetup)
  Frame shadow_;
  bool valid_ = false;
  bool full_ = false;  // the present in progress draws from scratch
  std::string out_;    // its bytes so far
  Pen pen_;
  int cursor_x_ = -1, cursor_y_ = -1;  // -1: not known
  int cells_changed_ = 0, cells_written_ = 0;
};

// The SGR sequence that sets a foreground (or background) colour.
void append_colour(std::string& out, Colour c, bool background);

}  // namespace hosts::terminal
