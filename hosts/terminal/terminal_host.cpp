#include "hosts/terminal/terminal_host.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "base/codepage.h"
#include "machine/crt.h"
#include "machine/machine.h"
#include "machine/raster.h"

namespace hosts::terminal {

using machine::Machine;
using machine::RunStopped;

TerminalSetup setup_for(const TerminalProbe& probe) {
  TerminalSetup s;
  s.caps = probe.caps;
  s.graphics = probe.graphics.mode;
  if (probe.answers) {
    s.answers = true;
    s.sixel_registers = probe.answers->sixel_registers;
    s.cell_width = probe.answers->cell_width;
    s.cell_height = probe.answers->cell_height;
  }
  return s;
}

namespace {

TerminalSetup text_setup(Capabilities caps) {
  TerminalSetup s;
  s.caps = caps;
  return s;
}

}  // namespace

TerminalHost::TerminalHost(Capabilities caps, int in_fd, int out_fd, ProgramGlyphs program)
    : TerminalHost(text_setup(caps), in_fd, out_fd, program) {}

TerminalHost::TerminalHost(const TerminalSetup& setup, int in_fd, int out_fd, ProgramGlyphs program)
    : session_(in_fd, out_fd),
      composer_(setup.caps, program),
      renderer_(setup.caps),
      size_(session_.size()),
      setup_(setup),
      pacer_(setup.answers),
      hang_(setup.hang_limit_us),
      name_(setup.name) {
  if (setup.graphics != GraphicsMode::text) {
    picture_.emplace(setup.graphics, setup.sixel_registers, setup.kitty_format);
    // The pictures go with the terminal's every way out, and the screen they were on is cleared.
    if (setup.graphics == GraphicsMode::kitty)
      session_.set_leave_prefix(std::string(kitty_delete_all) + "\x1b[2J");
    else
      session_.set_leave_prefix("\x1b[2J");
  }
}

PixelGeometry TerminalHost::geometry() const { return pixel_geometry(size_, setup_.cell_width, setup_.cell_height); }

bool TerminalHost::present(Machine& m) {
  if (session_.output_pending() || !pacer_.idle()) {
    picture_owed_ = true;  // composed once the terminal has taken the frame before
    return false;
  }
  if (picture_) {
    pacer_.start(picture_->render(raster_state(m), geometry()));
  } else {
    const std::string frame = renderer_.render(composer_.compose(m, size_.columns, size_.rows));
    std::string_view bytes = frame;
    // The pacer brackets each part it sends instead.
    if (bytes.starts_with(sync_begin) && bytes.ends_with(sync_end)) {
      bytes.remove_prefix(sync_begin.size());
      bytes.remove_suffix(sync_end.size());
    }
    if (!bytes.empty()) pacer_.start(split_frame(bytes, OutputPacer::part_bytes));
  }
  write_ready();
  return true;
}

void TerminalHost::write_ready() {
  while (!session_.output_pending())
    if (std::optional<std::string> part = pacer_.next(clock().raw_us())) {
      if (part->ends_with(status_request)) hang_.requested(clock().raw_us());
      session_.write_frame(*part);
    } else {
      break;
    }
  session_.set_unanswered(pacer_.unanswered());
  if (picture_owed_ && pacer_.idle() && !session_.output_pending()) {
    picture_owed_ = false;
    present_soon();  // the newest picture, now that the terminal has taken the one before
  }
}

std::uint64_t TerminalHost::next_wake_us(const Machine& m) const {
  std::uint64_t wake = realtime::never;
  if (auto d = decoder_.deadline()) wake = std::min(wake, clock().from_raw(*d));
  if (auto d = pacer_.deadline()) wake = std::min(wake, clock().from_raw(*d));
  if (auto d = hang_.deadline()) wake = std::min(wake, clock().from_raw(*d));
  if (picture_) {
    // The picture shows the cursor and blinking cells: look again at every cursor phase change.
    if (m.video().mode() != 0x13) {
      const std::uint64_t period = machine::crt::cursor_half_frames;
      wake = std::min(wake, machine::crt::frame_start_us((machine::crt::frame_at(m.now_us()) / period + 1) * period));
    }
  } else if (composer_.blinking()) {
    wake = std::min(wake, composer_.next_blink_change_us(m.now_us()));
  }
  return wake;
}

void TerminalHost::pump(Machine& m, std::int64_t timeout_us) {
  const bool draining = session_.output_pending();
  pollfd fds[3] = {
      {session_.input_fd(), POLLIN, 0}, {session_.wake_fd(), POLLIN, 0}, {session_.output_fd(), POLLOUT, 0}};
  timespec ts{};
  timespec* limit = nullptr;
  if (timeout_us >= 0) {
    ts.tv_sec = static_cast<time_t>(timeout_us / 1000000);
    ts.tv_nsec = static_cast<long>(timeout_us % 1000000) * 1000;
    limit = &ts;
  }
  const int ready = ::ppoll(fds, draining ? 3 : 2, limit, nullptr);
  if ((ready < 0 && errno != EINTR) || (ready > 0 && (fds[0].revents & POLLNVAL))) throw RunStopped{1};
  if (ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
    char buf[4096];
    const ssize_t n = ::read(session_.input_fd(), buf, sizeof buf);
    if (n > 0)
      decoder_.feed(std::string_view(buf, static_cast<std::size_t>(n)), clock().raw_us(), keys_);
    else if (n == 0 || (errno != EINTR && errno != EAGAIN))
      throw RunStopped{1};  // the terminal is gone
  }
  decoder_.expire(clock().raw_us(), keys_);
  for (std::uint8_t b : keys_) m.keyboard().push(b);
  keys_.clear();
  if (const int answers = decoder_.take_status_reports()) {
    pacer_.answered(answers, clock().raw_us());
    hang_.answered(answers, clock().raw_us());
  }
  pacer_.expire(clock().raw_us());
  if (ready > 0 && (fds[1].revents & POLLIN)) {
    const TerminalSession::Events e = session_.take_events();
    if (e.continued) {
      hang_.forget();  // their answers went to whoever had the terminal while we were stopped
      renderer_.invalidate();
      if (picture_) picture_->invalidate();
    }
    if (e.resized) size_ = session_.size();
    // A new size or a screen to draw again is shown at once, not at the next frame.
    if (e.continued || e.resized) present_soon();
  }
  if (draining && ready > 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) session_.flush();
  write_ready();
  end_if_hung();
}

void TerminalHost::end_if_hung() {
  if (!hang_.hung(clock().raw_us())) return;
  const std::uint64_t seconds = hang_.limit_us().value_or(0) / 1000000;
  session_.hang_up(name_ + ": terminal nie odpowiada od " + std::to_string(seconds) + " s, koniec\n");
}

void TerminalHost::console_output(Machine&, std::string_view bytes) {
  session_.write_after(codepage::console_text(bytes));
}

}  // namespace hosts::terminal
