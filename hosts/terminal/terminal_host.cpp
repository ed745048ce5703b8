#include "hosts/terminal/terminal_host.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "base/codepage.h"
#include "hosts/terminal/protocol/pixel_size.h"
#include "machine/machine.h"
#include "machine/raster.h"

namespace hosts::terminal {

using machine::Machine;
using machine::RunStopped;

namespace {

// How long after the start-up question an Esc may still be the first byte of its answer, and the
// answer is read away at the end: a terminal that has not answered by then may never answer
// (its answer, should it come later, is still adopted).
constexpr std::uint64_t startup_answer_patience_us = 5000000;

}  // namespace

TerminalHost::TerminalHost(const TerminalSetup& setup, int in_fd, int out_fd, ProgramGlyphs program,
                           realtime::HostClock clock)
    : RealtimeHost(std::move(clock)),
      session_(in_fd, out_fd),
      composer_(setup, program),
      renderer_(setup),
      size_(session_.size()),
      setup_(setup),
      pacer_(setup.answers),
      hang_(default_hang_limit_us),
      program_(program) {
  if (setup.graphics != GraphicsMode::text) show_pictures(setup.graphics);
  // Before any frame, and not waited for.
  if (!setup.question.empty()) {
    session_.write_frame(setup.question);
    asked_us_ = this->clock().raw_us();
    note_answers_owed();
  }
}

void TerminalHost::show_pictures(GraphicsMode mode) {
  picture_.emplace(mode, setup_.sixel_registers);
  // The pictures go with the terminal's every way out, and the screen they were on is cleared.
  if (mode == GraphicsMode::kitty)
    session_.set_leave_prefix(std::string(kitty_delete_all) + "\x1b[2J");
  else
    session_.set_leave_prefix("\x1b[2J");
}

bool TerminalHost::startup_answer_owed() const {
  return !setup_.question.empty() && !startup_.complete() && clock().raw_us() < asked_us_ + startup_answer_patience_us;
}

void TerminalHost::note_answers_owed() {
  const int owed = pacer_.unanswered() + (startup_answer_owed() ? 1 : 0);
  session_.set_unanswered(owed);
  decoder_.expect_answers(owed > 0);
}

void TerminalHost::take_startup_answers() {
  const std::string answers = decoder_.take_answers();
  if (answers.empty() || setup_.question.empty() || startup_.complete()) return;
  startup_.take(answers);
  if (startup_.complete()) adopt(answered_setup(setup_, startup_.reply()));
}

void TerminalHost::adopt(const TerminalSetup& found) {
  setup_.answers = true;
  pacer_.start_asking();
  bool redraw = false;
  if (found.cell_width != setup_.cell_width || found.cell_height != setup_.cell_height) {
    setup_.cell_width = found.cell_width;
    setup_.cell_height = found.cell_height;
    redraw = picture_.has_value();  // the picture's place and scale may change with them
  }
  if (found.truecolor != setup_.truecolor) {
    setup_.truecolor = found.truecolor;
    composer_ = Composer(setup_, program_);
    renderer_ = Renderer(setup_);  // knows nothing of the screen: draws it all again
    redraw = true;
  }
  // From text cells to pictures (the mode asked for stays as it is), or sixel told its registers.
  if (found.graphics != GraphicsMode::text &&
      (found.graphics != setup_.graphics || found.sixel_registers != setup_.sixel_registers)) {
    setup_.graphics = found.graphics;
    setup_.sixel_registers = found.sixel_registers;
    show_pictures(setup_.graphics);  // its first picture clears the screen and the images there
    redraw = true;
  }
  if (redraw) present_soon();
}

PixelGeometry TerminalHost::geometry() const { return pixel_geometry(size_, setup_.cell_width, setup_.cell_height); }

bool TerminalHost::present(Machine& m) {
  if (session_.output_pending() || !pacer_.idle()) {
    picture_owed_ = true;  // composed once the terminal has taken the frame before
    return false;
  }
  machine::read_monitor_state(m, look_);
  if (picture_) {
    pacer_.start(picture_->render(look_, geometry()));
  } else {
    const std::string frame = composer_.present(look_, size_.columns, size_.rows, renderer_);
    if (!frame.empty()) pacer_.start(split_frame(frame, OutputPacer::part_bytes));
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
  note_answers_owed();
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
  // The phases are on the machine's clock, which the host's follows.
  return std::min(wake, picture_ ? picture_->next_wake_us(m.now_us()) : composer_.next_blink_change_us(m.now_us()));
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
  take_startup_answers();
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

void TerminalHost::end_when_hung(std::optional<std::uint64_t> limit_us, std::string name) {
  hang_ = HangWatch(limit_us);
  name_ = std::move(name);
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
