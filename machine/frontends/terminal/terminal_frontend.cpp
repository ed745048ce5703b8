#include "machine/frontends/terminal/terminal_frontend.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>

#include "machine/codepage.h"
#include "machine/crt.h"
#include "machine/machine.h"

namespace machine::terminal {

namespace {

constexpr std::uint64_t never = std::numeric_limits<std::uint64_t>::max();
// A program further behind the host than this is let off the rest instead of racing to catch up.
constexpr std::uint64_t lag_forgiven_after_us = 50000;

}  // namespace

TerminalFrontend::TerminalFrontend(Capabilities caps, int in_fd, int out_fd)
    : session_(in_fd, out_fd),
      composer_(caps),
      renderer_(caps),
      size_(session_.size()),
      start_(std::chrono::steady_clock::now()) {}

std::uint64_t TerminalFrontend::raw_us() const {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start_).count());
}

std::uint64_t TerminalFrontend::host_us() const { return raw_us() - forgiven_us_; }

void TerminalFrontend::present_if_due(Machine& m) {
  const std::uint64_t frame = crt::frame_at(m.now_us());
  if (frame == presented_frame_) {
    present_left_ = true;  // this frame has had its present: look again when the next begins
    return;
  }
  // A frame is looked at once, changed or not: the picture of mode 0x13 costs a pass over the
  // frame buffer, which a loop of short delays would otherwise pay at every call.
  present_left_ = false;
  presented_frame_ = frame;
  const std::string bytes = renderer_.render(composer_.compose(m, size_.columns, size_.rows));
  if (!bytes.empty()) session_.write_frame(bytes);
}

std::uint64_t TerminalFrontend::next_wake_us(const Machine& m) const {
  std::uint64_t wake = never;
  if (auto d = decoder_.deadline()) wake = std::min(wake, *d > forgiven_us_ ? *d - forgiven_us_ : 0);
  if (present_left_) wake = std::min(wake, frame_start_us(crt::frame_at(m.now_us()) + 1));
  if (composer_.blinking()) wake = std::min(wake, composer_.next_blink_change_us(m.now_us()));
  return wake;
}

void TerminalFrontend::pump(Machine& m, std::int64_t timeout_us) {
  pollfd fds[2] = {{session_.input_fd(), POLLIN, 0}, {session_.wake_fd(), POLLIN, 0}};
  timespec ts{};
  timespec* limit = nullptr;
  if (timeout_us >= 0) {
    ts.tv_sec = static_cast<time_t>(timeout_us / 1000000);
    ts.tv_nsec = static_cast<long>(timeout_us % 1000000) * 1000;
    limit = &ts;
  }
  const int ready = ::ppoll(fds, 2, limit, nullptr);
  if ((ready < 0 && errno != EINTR) || (ready > 0 && (fds[0].revents & POLLNVAL))) throw RunStopped{1};
  if (ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
    char buf[4096];
    const ssize_t n = ::read(session_.input_fd(), buf, sizeof buf);
    if (n > 0)
      decoder_.feed(std::string_view(buf, static_cast<std::size_t>(n)), raw_us(), keys_);
    else if (n == 0 || (errno != EINTR && errno != EAGAIN))
      throw RunStopped{1};  // the terminal is gone
  }
  decoder_.expire(raw_us(), keys_);
  for (std::uint8_t b : keys_) m.keyboard().push(b);
  keys_.clear();
  if (ready > 0 && (fds[1].revents & POLLIN)) {
    const TerminalSession::Events e = session_.take_events();
    if (e.continued) renderer_.invalidate();
    if (e.resized) size_ = session_.size();
    // A new size or a screen to draw again is shown at once, not at the next frame.
    if (e.continued || e.resized) presented_frame_ = ~std::uint64_t{0};
  }
}

void TerminalFrontend::wait_until(Machine& m, std::uint64_t until_us) {
  present_if_due(m);
  for (;;) {
    const std::uint64_t now = host_us();
    if (now >= until_us) break;
    m.advance_to(now);
    const std::uint64_t wake = std::min(until_us, next_wake_us(m));
    pump(m, static_cast<std::int64_t>(wake > now ? wake - now : 0));
    m.advance_to(std::min(host_us(), until_us));
    if (host_us() < until_us) present_if_due(m);
  }
  m.advance_to(until_us);
  const std::uint64_t now = host_us();
  if (now > until_us + lag_forgiven_after_us) forgiven_us_ += now - until_us;
}

void TerminalFrontend::key_check(Machine& m) {
  m.advance_to(host_us());
  pump(m, 0);
  present_if_due(m);
}

void TerminalFrontend::wait_for_key(Machine& m) {
  for (;;) {
    m.advance_to(host_us());
    present_if_due(m);
    if (m.keyboard().has_byte()) return;
    const std::uint64_t now = host_us();
    const std::uint64_t wake = next_wake_us(m);
    pump(m, wake == never ? -1 : static_cast<std::int64_t>(wake > now ? wake - now : 0));
  }
}

void TerminalFrontend::console_output(Machine&, std::string_view bytes) { session_.write_after(codepage::console_text(bytes)); }

}  // namespace machine::terminal
