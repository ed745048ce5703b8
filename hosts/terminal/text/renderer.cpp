#include "hosts/terminal/text/renderer.h"

#include "base/codepage.h"
#include "hosts/terminal/text/cursor_moves.h"

namespace hosts::terminal {

void append_colour(std::string& out, Colour c, bool background) {
  out += background ? "\x1b[48;" : "\x1b[38;";
  if (is_indexed(c)) {
    out += "5;";
    append_number(out, c & 0xFF);
  } else {
    out += "2;";
    append_number(out, (c >> 16) & 0xFF);
    out += ';';
    append_number(out, (c >> 8) & 0xFF);
    out += ';';
    append_number(out, c & 0xFF);
  }
  out += 'm';
}

bool Renderer::pen_fits(const Cell& cell) const {
  return cell.bg == pen_.bg && cell.underline == pen_.underline && (cell.fg == no_colour || cell.fg == pen_.fg);
}

void Renderer::move_to(int x, int y) {
  if (cursor_y_ == y && cursor_x_ == x) return;
  if (cursor_y_ == y && cursor_x_ >= 0) {
    const unsigned col = static_cast<unsigned>(x + 1);
    std::size_t best = move_length(col);  // CHA
    char how = 'G';
    unsigned n = col;
    const unsigned distance = static_cast<unsigned>(x > cursor_x_ ? x - cursor_x_ : cursor_x_ - x);
    if (move_length(distance) < best) {
      best = move_length(distance);
      how = x > cursor_x_ ? 'C' : 'D';  // CUF, CUB
      n = distance;
    }
    if (x > cursor_x_) {
      // Writing the unchanged cells in between again may be shorter than any move, when the pen
      // already has their colours. Cells are put in order, so those between the cursor and x
      // are as the shadow has them.
      std::size_t bridge = 0;
      bool fits = !reposition_after_non_ascii_;
      for (int i = cursor_x_; i < x && fits && bridge < best; ++i) {
        const Cell& c = shadow_.at(i, y);
        fits = pen_fits(c);
        bridge += utf8::length(c.ch);
      }
      if (fits && bridge < best) {
        for (int i = cursor_x_; i < x; ++i) {
          utf8::append(out_, shadow_.at(i, y).ch);
          ++cells_written_;
        }
        cursor_x_ = x;
        return;
      }
    }
    append_move(out_, n, how);
  } else if (cursor_x_ == x && cursor_y_ >= 0) {
    // The same column on another row: CUU or CUD may beat a full CUP.
    const unsigned rows = static_cast<unsigned>(y > cursor_y_ ? y - cursor_y_ : cursor_y_ - y);
    std::string cup;
    append_cup(cup, x, y);
    if (move_length(rows) < cup.size())
      append_move(out_, rows, y > cursor_y_ ? 'B' : 'A');
    else
      out_ += cup;
  } else {
    append_cup(out_, x, y);
  }
  cursor_x_ = x;
  cursor_y_ = y;
}

void Renderer::put_cell(const Cell& cell, int x) {
  if (cell.underline != pen_.underline) out_ += cell.underline ? "\x1b[4m" : "\x1b[24m";
  if (cell.bg != pen_.bg) append_colour(out_, cell.bg, true);
  // A blank shows no foreground: whatever the pen has will do.
  if (cell.fg != no_colour && cell.fg != pen_.fg) {
    append_colour(out_, cell.fg, false);
    pen_.fg = cell.fg;
  }
  pen_.bg = cell.bg;
  pen_.underline = cell.underline;
  utf8::append(out_, cell.ch);
  ++cells_written_;
  // After the last column the cursor waits to wrap; after a glyph that may be drawn two columns
  // wide (in the fallback) its place is not known either.
  if (x + 1 >= shadow_.width || (reposition_after_non_ascii_ && cell.ch >= 0x80))
    cursor_x_ = cursor_y_ = -1;
  else
    cursor_x_ = x + 1;
}

std::string Renderer::render(const Frame& next) {
  begin(next.width, next.height);
  for (int y = 0; y < next.height; ++y)
    for (int x = 0; x < next.width; ++x) put(x, y, next.at(x, y));
  return finish();
}

bool Renderer::begin(int width, int height) {
  out_.clear();
  cells_changed_ = cells_written_ = 0;
  full_ = !valid_ || width != shadow_.width || height != shadow_.height;
  if (full_) {
    shadow_ = Frame(width, height);
    pen_ = Pen{};
    out_ += "\x1b[0m\x1b[H\x1b[2J";  // the screen from scratch, margins and all, from the top left
    cursor_x_ = cursor_y_ = 0;
  }
  return full_;
}

void Renderer::write(int x, int y, const Cell& cell) {
  move_to(x, y);
  put_cell(cell, x);
  shadow_.at(x, y) = cell;
  ++cells_changed_;
}

std::string Renderer::finish() {
  valid_ = true;
  return std::move(out_);
}

}  // namespace hosts::terminal
