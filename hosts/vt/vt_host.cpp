#include "hosts/vt/vt_host.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>

#include "base/codepage.h"
#include "hosts/vt/picture_cells.h"
#include "machine/machine.h"

namespace hosts::vt {

using machine::Machine;

namespace {

constexpr std::uint16_t blank_cell = 0x0020;  // a space in colour 0 on colour 0: the margins

std::string cursor_sequences(const ConsoleCursor& c) {
  if (!c.shown) return "\033[?25l";
  return "\033[?" + std::to_string(static_cast<int>(c.size)) + "c\033[?25h";
}

}  // namespace

VtHost::VtHost(int fd, const VtOptions& options)
    : session_(fd), framebuffer_(options.framebuffer), raw_keys_(session_.locks()) {}

void VtHost::console_output(Machine&, std::string_view bytes) { console_output_ += bytes; }

void VtHost::speaker_changed(Machine&, std::uint32_t hz) {
  if (session_.active()) session_.sound(hz);
}

void VtHost::finish() {
  session_.restore();
  if (!console_output_.empty()) {
    const std::string text = codepage::console_text(console_output_);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
    console_output_.clear();
  }
}

void VtHost::pump(Machine& m, std::int64_t timeout_us) {
  pollfd fds[2] = {{session_.fd(), POLLIN, 0}, {session_.wake_fd(), POLLIN, 0}};
  timespec ts{};
  if (timeout_us > 0) {
    ts.tv_sec = static_cast<time_t>(timeout_us / 1000000);
    ts.tv_nsec = static_cast<long>(timeout_us % 1000000) * 1000;
  }
  const int n = ::ppoll(fds, 2, timeout_us < 0 ? nullptr : &ts, nullptr);
  if (n <= 0) return;  // the time is up, or a signal came (its byte is read at the next look)
  if (fds[1].revents & POLLIN) switch_events(m);
  if (fds[0].revents & POLLIN) {
    std::uint8_t bytes[256];
    const ssize_t got = ::read(session_.fd(), bytes, sizeof bytes);
    if (got == 0) throw machine::RunStopped{1};  // the console went away
    if (got > 0) {
      const RawKeysResult keys = raw_keys_.feed(bytes, static_cast<std::size_t>(got));
      input_.feed(keys.events, m);  // Alt+Enter's full screen means nothing here: the console is all screen
      if (keys.switch_to && keys.switch_to != session_.number()) session_.switch_to(keys.switch_to);
    }
  } else if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
    throw machine::RunStopped{1};
  }
}

void VtHost::switch_events(Machine& m) {
  const ConsoleSession::Events e = session_.take_events();
  if (e.release && session_.active()) {
    // The keys held now are let go on the other console: the machine sees them released.
    input_.feed(raw_keys_.release_all(), m);
    session_.release();
    graphics_ = false;  // the console was given back in its own mode
  }
  if (e.continued) {
    // The keys held at the stop were let go meanwhile, as far as anyone knows.
    input_.feed(raw_keys_.release_all(), m);
    graphics_ = false;
    if (session_.resume() && session_.active()) {
      raw_keys_ = RawKeys(session_.locks());
      font_shown_ = false;
      picture_cells_ = false;
      redraw_ = true;
      present_soon();
    }
  }
  if (e.acquire && !session_.active()) {
    session_.acquire();
    raw_keys_ = RawKeys(session_.locks());
    font_shown_ = false;  // the console's own font was given back with it
    picture_cells_ = false;
    redraw_ = true;
    present_soon();
  }
}

bool VtHost::present(Machine& m) {
  if (!session_.active()) return true;  // nothing is drawn while away; all is drawn on return
  machine::read_monitor_state(m, look_);
  if (look_.graphics()) {
    if (framebuffer_.ok())
      present_picture();
    else
      present_picture_cells();
    return true;
  }
  if (graphics_) leave_graphics();
  if (picture_cells_) {
    picture_cells_ = false;
    font_shown_ = false;
    redraw_ = true;
  }
  present_text();
  return true;
}

std::uint64_t VtHost::next_wake_us(const Machine& m) const {
  if (!session_.active()) return realtime::never;
  // The console flashes its own cursor: only a blinking cell on the screen wants a wake.
  const std::uint64_t next = machine::next_phase_change_us({look_.seen().blink, false}, m.now_us());
  return next == machine::no_phase_change ? realtime::never : next;
}

void VtHost::load_font() {
  font_shown_ = true;
  font_generation_ = look_.font_generation;
  if (font_width_ < 0) return;
  // Nine dots where the console takes them and still holds 80x25 with them, else eight.
  for (int width : {9, 8}) {
    if (font_width_ != 0 && width != font_width_) continue;
    if (!session_.load_font(console_font(look_.video->font(), width))) continue;
    if (width == 9 && font_width_ == 0 &&
        (session_.columns() < machine::text_columns || session_.rows() < machine::text_rows))
      continue;
    font_width_ = width;
    return;
  }
  font_width_ = -1;
}

void VtHost::write_cells(const std::array<bool, screen_cells>* which) {
  const int left = std::max(0, (columns_ - machine::text_columns) / 2);
  const int top = std::max(0, (rows_ - machine::text_rows) / 2);
  const int cols = std::min(columns_, machine::text_columns);
  const int rows = std::min(rows_, machine::text_rows);
  auto wanted = [which](int i) { return !which || (*which)[static_cast<std::size_t>(i)]; };
  for (int row = 0; row < rows; ++row) {
    const int base = row * machine::text_columns;
    int col = 0;
    while (col < cols) {
      if (!wanted(base + col)) {
        ++col;
        continue;
      }
      // A run of cells to write, through short stretches that need none (one write beats many):
      // those hold what the console holds already.
      int end = col + 1, last = col;
      while (end < cols && end - last <= 4) {
        if (wanted(base + end)) last = end;
        ++end;
      }
      session_.write_cells((top + row) * columns_ + left + col, &shown_.cells[base + col], last - col + 1);
      col = last + 1;
    }
  }
}

void VtHost::present_text() {
  changes_.update(look_);
  bool all = redraw_;
  if (!font_shown_ || look_.font_generation != font_generation_) {
    load_font();
    all = true;
  }
  const TextColours colours = text_colours(look_);
  const int columns = session_.columns(), rows = session_.rows();
  if (all || columns != columns_ || rows != rows_) {
    columns_ = columns;
    rows_ = rows;
    all = true;
    // The margins first, in colour 0 as the colours are about to be.
    session_.write_tty(palette_sequences(colours, colours, true));
    std::vector<std::uint16_t> blank(static_cast<std::size_t>(columns_) * rows_, blank_cell);
    session_.write_cells(0, blank.data(), static_cast<int>(blank.size()));
  } else {
    // The colours before the cells drawn in them.
    const std::string sequences = palette_sequences(shown_.colours, colours);
    if (!sequences.empty()) session_.write_tty(sequences);
  }
  // The cells to write, decided against what the console holds before it takes them.
  const bool colours_changed = colours != shown_.colours;
  bool any = all;
  for (int row = 0; row < machine::text_rows; ++row) {
    const bool row_may = all || colours_changed || changes_.row_changed(row);
    for (int col = 0; col < machine::text_columns; ++col) {
      const int i = row * machine::text_columns + col;
      bool& write = writing_[static_cast<std::size_t>(i)];
      write = false;
      if (!row_may) continue;
      const std::uint16_t cell = console_cell(look_.cell(col, row));
      write = all || cell_needs_writing(changes_, shown_, colours, i, cell);
      if (!write) continue;
      shown_.cells[static_cast<std::size_t>(i)] = cell;
      any = true;
    }
  }
  shown_.colours = colours;
  if (any) write_cells(all ? nullptr : &writing_);
  const ConsoleCursor cursor = console_cursor(look_);
  if (all || cursor != cursor_) {
    const int left = std::max(0, (columns_ - machine::text_columns) / 2);
    const int top = std::max(0, (rows_ - machine::text_rows) / 2);
    ConsoleCursor c = cursor;
    if (c.shown && (left + c.col >= columns_ || top + c.row >= rows_)) c.shown = false;
    if (c.shown) session_.place_cursor(left + c.col, top + c.row);
    session_.write_tty(cursor_sequences(c));
    cursor_ = cursor;
  }
  redraw_ = false;
}

void VtHost::present_picture() {
  const bool entering = !graphics_;
  if (entering) {
    session_.set_graphics(true);
    graphics_ = true;
    framebuffer_.clear();
  }
  const bool changed = raster_.update(look_);
  if (entering)
    framebuffer_.draw(raster_.picture(), {});
  else if (changed)
    framebuffer_.draw(raster_.picture(), raster_.changed_rows());
}

void VtHost::leave_graphics() {
  session_.set_graphics(false);
  graphics_ = false;
  raster_ = machine::LiveRaster{};
  redraw_ = true;
}

void VtHost::present_picture_cells() {
  const bool entering = !picture_cells_;
  if (entering) {
    picture_cells_ = true;
    if (font_width_ > 0) session_.load_font(upper_half_font(font_width_));
    font_shown_ = false;
    session_.write_tty("\033[?25l");
  }
  if (!raster_.update(look_) && !entering) return;
  const ConsoleScreen picture = picture_cells(raster_.picture());
  session_.write_tty(palette_sequences(shown_.colours, picture.colours, entering));
  columns_ = session_.columns();
  rows_ = session_.rows();
  shown_ = picture;
  write_cells(nullptr);
}

}  // namespace hosts::vt
