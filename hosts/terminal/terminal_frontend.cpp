/*
 * Connects a machine to a text terminal. present composes the machine's screen and writes the
 * rendered bytes; pump waits in one ppoll for input, session events and room for output, and
 * passes decoded keys to the machine's keyboard. The two share picture_owed_: present sets it when
 * it declines a frame, and pump clears it and asks for a new present once the output has drained.
 */
#include "hosts/terminal/terminal_frontend.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "machine/codepage.h"
#include "machine/machine.h"

namespace machine::terminal {

// size_ is read from session_, so session_ must be declared before it in the class.
TerminalFrontend::TerminalFrontend(Capabilities caps, int in_fd, int out_fd, ProgramGlyphs program)
    : session_(in_fd, out_fd), composer_(caps, program), renderer_(caps), size_(session_.size()) {}

bool TerminalFrontend::present(Machine& m) {
  if (session_.output_pending()) {
    picture_owed_ = true;  // composed once the terminal has taken the frame before
    return false;
  }
  // An empty rendering writes nothing but still counts as presented.
  const std::string bytes = renderer_.render(composer_.compose(m, size_.columns, size_.rows));
  if (!bytes.empty()) session_.write_frame(bytes);
  return true;
}

std::uint64_t TerminalFrontend::next_wake_us(const Machine& m) const {
  std::uint64_t wake = realtime::never;
  // Stays at never when no decoder deadline is pending and nothing blinks, so neither cuts the
  // sleep short.
  if (auto d = decoder_.deadline()) wake = std::min(wake, clock().from_raw(*d));
  if (composer_.blinking()) wake = std::min(wake, composer_.next_blink_change_us(m.now_us()));
  return wake;
}

void TerminalFrontend::pump(Machine& m, std::int64_t timeout_us) {
  // Sampled once before the poll: the output descriptor is polled only while bytes are pending,
  // since a writable terminal would otherwise end every wait at once.
  const bool draining = session_.output_pending();
  pollfd fds[3] = {
      {session_.input_fd(), POLLIN, 0}, {session_.wake_fd(), POLLIN, 0}, {session_.output_fd(), POLLOUT, 0}};
  timespec ts{};
  timespec* limit = nullptr;
  if (timeout_us >= 0) {
    // 1500000 us becomes 1 s and 500000000 ns. A negative timeout leaves `limit` null, which waits
    // without limit.
    ts.tv_sec = static_cast<time_t>(timeout_us / 1000000);
    ts.tv_nsec = static_cast<long>(timeout_us % 1000000) * 1000;
    limit = &ts;
  }
  const int ready = ::ppoll(fds, draining ? 3 : 2, limit, nullptr);
  // An interrupted poll is no failure: `ready` is then negative, the descriptor branches are
  // skipped, and the decoder's expiry still runs.
  if ((ready < 0 && errno != EINTR) || (ready > 0 && (fds[0].revents & POLLNVAL))) throw RunStopped{1};
  if (ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
    char buf[4096];
    const ssize_t n = ::read(session_.input_fd(), buf, sizeof buf);
    if (n > 0)
      decoder_.feed(std::string_view(buf, static_cast<std::size_t>(n)), clock().raw_us(), keys_);
    else if (n == 0 || (errno != EINTR && errno != EAGAIN))
      throw RunStopped{1};  // the terminal is gone
  }
  // Runs even when nothing arrived, because the wake may have been for the decoder's own deadline.
  decoder_.expire(clock().raw_us(), keys_);
  for (std::uint8_t b : keys_) m.keyboard().push(b);
  keys_.clear();
  if (ready > 0 && (fds[1].revents & POLLIN)) {
    const TerminalSession::Events e = session_.take_events();
    if (e.continued) renderer_.invalidate();
    if (e.resized) size_ = session_.size();
    // A new size or a screen to draw again is shown at once, not at the next frame.
    if (e.continued || e.resized) present_soon();
  }
  // The order of the tests matters: flush() must run whenever the terminal has room, so
  // picture_owed_ is looked at last.
  if (draining && ready > 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP)) && session_.flush() && picture_owed_) {
    picture_owed_ = false;
    present_soon();  // the newest picture, now that the terminal has taken the one before
  }
}

void TerminalFrontend::console_output(Machine&, std::string_view bytes) {
  session_.write_after(codepage::console_text(bytes));
}

}  // namespace machine::terminal
