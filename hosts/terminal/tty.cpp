#include "hosts/terminal/tty.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <exception>

#include "hosts/terminal/protocol/owed_answers.h"

namespace hosts::terminal {

namespace {

// Alternate screen, cursor hidden, bracketed paste on. And back: synchronized output ended (in
// case a frame was cut), paste off, colours reset, the alternate screen blanked, cursor shown,
// main screen.
constexpr char enter_bytes[] = "\x1b[?1049h\x1b[?25l\x1b[?2004h";
// CAN first: it ends an escape sequence that a frame's write left cut. Then the session's own
// prefix (SignalRecord::leave_prefix), then these. The blanking is for tmux (3.3a): when the pane
// changed size while the alternate screen was on, it gives the main screen back with the
// alternate screen's drawn rows carried into it above the shell's lines, which move down; a blank
// alternate screen carries nothing.
constexpr char leave_bytes[] = "\x1b[?2026l\x1b[?2004l\x1b[0m\x1b[H\x1b[2J\x1b[?25h\x1b[?1049l";

constexpr int terminating_signals[] = {SIGINT, SIGTERM, SIGQUIT, SIGHUP};
constexpr int crash_signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// What the signal handlers, the exit hook and the terminate hook must reach: the process-wide
// record of the one live session. Written only while signals are blocked or before handlers are
// installed.
struct SignalRecord {
  volatile sig_atomic_t taken = 0;  // the terminal is in our modes
  int in_fd = -1;
  int out_fd = -1;
  int out_flags = 0;  // the output's file status flags as found (the session adds O_NONBLOCK)
  int wake_write = -1;
  termios saved{};
  termios raw{};
  volatile sig_atomic_t unanswered = 0;  // status requests on their way (set_unanswered)
  char leave_prefix[64] = {};
  std::size_t leave_prefix_size = 0;
  TerminalSession* session = nullptr;
  // The terminal stopped reading (hang_up): writes wait for it until hang_deadline at most, and
  // the modes go back without waiting for output to drain.
  volatile sig_atomic_t hung = 0;
  timespec hang_deadline{};
  std::terminate_handler previous_terminate = nullptr;
  bool exit_hook_installed = false;
};
SignalRecord record;

// The actions the session replaced, put back when it ends.
struct sigaction previous_actions[NSIG];

// How long a hang-up may wait, in all, for a terminal that stopped reading.
constexpr long hang_up_wait_ms = 250;

long ms_until(const timespec& t) {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return (t.tv_sec - now.tv_sec) * 1000 + (t.tv_nsec - now.tv_nsec) / 1000000;
}

void write_fully(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w > 0) {
      p += w;
      n -= static_cast<std::size_t>(w);
    } else if (w < 0 && errno == EINTR) {
      continue;
    } else if (w < 0 && errno == EAGAIN) {
      const long left_ms = record.hung ? ms_until(record.hang_deadline) : 100;
      if (left_ms <= 0) return;  // a terminal that stopped reading takes no more
      pollfd pfd{fd, POLLOUT, 0};
      ::poll(&pfd, 1, left_ms < 100 ? static_cast<int>(left_ms) : 100);
    } else {
      return;  // the terminal is gone: nothing more to do
    }
  }
}

// The answers still on their way (to the status requests and to the start-up question, counted
// as owed_answers.h has them end), read while the terminal is still raw, so that none is echoed
// or reaches the shell; for at most answers_wait_ms, since one may never come (a request cut off
// by a signal, a terminal gone). What else comes meanwhile (the start-up question's other
// answers, keys typed for the program) goes with them. poll(2), read(2), clock_gettime(2) and
// AnswerEnds only: safe in a signal handler.
constexpr long answers_wait_ms = 500;

void read_away_answers() {
  int owed = record.unanswered;
  record.unanswered = 0;
  timespec start{};
  ::clock_gettime(CLOCK_MONOTONIC, &start);
  AnswerEnds ends;
  while (owed > 0) {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    const long spent_ms = (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
    if (spent_ms >= answers_wait_ms) return;
    pollfd pfd{record.in_fd, POLLIN, 0};
    const int ready = ::poll(&pfd, 1, static_cast<int>(answers_wait_ms - spent_ms));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || !(pfd.revents & POLLIN)) return;
    char buf[256];
    const ssize_t n = ::read(record.in_fd, buf, sizeof buf);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return;
    owed -= ends.count(buf, static_cast<std::size_t>(n));
  }
}

// Async-signal-safe: write(2), fcntl(2), tcsetattr(3) and read_away_answers only. While the
// terminal is ours its output does not block, so a terminal that reads slowly never holds the
// program up. For good (not for a stop): the answers still owed are read away before the modes
// go back.
void leave_terminal(bool for_good) {
  write_fully(record.out_fd, "\x18", 1);
  write_fully(record.out_fd, record.leave_prefix, record.leave_prefix_size);
  write_fully(record.out_fd, leave_bytes, sizeof leave_bytes - 1);
  ::fcntl(record.out_fd, F_SETFL, record.out_flags);
  if (for_good && !record.hung) read_away_answers();
  // A terminal that stopped reading would never let its output drain.
  ::tcsetattr(record.in_fd, record.hung ? TCSANOW : TCSADRAIN, &record.saved);
}

void enter_terminal() {
  ::tcsetattr(record.in_fd, TCSADRAIN, &record.raw);
  ::fcntl(record.out_fd, F_SETFL, record.out_flags | O_NONBLOCK);
  write_fully(record.out_fd, enter_bytes, sizeof enter_bytes - 1);
}

void wake(char what) {
  if (record.wake_write < 0) return;
  ssize_t w = ::write(record.wake_write, &what, 1);  // a full pipe already holds a wake-up
  (void)w;
}

void on_terminating_signal(int sig) {
  if (record.taken) {
    record.taken = 0;
    const int saved_errno = errno;
    leave_terminal(true);
    errno = saved_errno;
  }
  // SA_RESETHAND put the default action back; the signal, raised again, takes it once this
  // handler returns (for a crash, the faulting instruction runs again).
  ::raise(sig);
}

void on_stop(int) {
  const int saved_errno = errno;
  if (record.taken) leave_terminal(false);
  ::kill(::getpid(), SIGSTOP);
  errno = saved_errno;
}

void on_continue(int) {
  const int saved_errno = errno;
  if (record.taken) {
    enter_terminal();
    wake('C');
  }
  errno = saved_errno;
}

void on_resize(int) {
  const int saved_errno = errno;
  wake('W');
  errno = saved_errno;
}

void install(int sig, void (*handler)(int), int flags) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;
  ::sigaction(sig, &sa, &previous_actions[sig]);
}

void uninstall(int sig) { ::sigaction(sig, &previous_actions[sig], nullptr); }

sigset_t restoring_signals() {
  sigset_t set;
  sigemptyset(&set);
  for (int s : terminating_signals) sigaddset(&set, s);
  sigaddset(&set, SIGTSTP);
  sigaddset(&set, SIGCONT);
  return set;
}

// Restores with the signals that would also restore held back.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t set = restoring_signals();
    ::sigprocmask(SIG_BLOCK, &set, &old_);
  }
  ~SignalsHeld() { ::sigprocmask(SIG_SETMASK, &old_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t old_;
};

void restore_at_exit() {
  if (record.session) record.session->restore();
}

void restore_on_terminate() {
  if (record.session) record.session->restore();
  if (record.previous_terminate) record.previous_terminate();
  std::abort();
}

}  // namespace

TerminalSession::TerminalSession(int in_fd, int out_fd) : in_fd_(in_fd), out_fd_(out_fd) {
  if (record.session) throw std::logic_error("only one terminal session at a time");
  if (!::isatty(in_fd) || !::isatty(out_fd)) throw NotATerminal("wejście i wyjście standardowe muszą być terminalem");
  termios saved{};
  if (::tcgetattr(in_fd, &saved) != 0) throw NotATerminal("cannot read the terminal's settings");
  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("cannot make a pipe");
  wake_read_ = pipe_fds[0];

  termios raw = saved;
  ::cfmakeraw(&raw);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  {
    SignalsHeld held;
    record.in_fd = in_fd;
    record.out_fd = out_fd;
    record.out_flags = ::fcntl(out_fd, F_GETFL);
    record.wake_write = pipe_fds[1];
    record.saved = saved;
    record.raw = raw;
    record.session = this;
    for (int s : terminating_signals) install(s, on_terminating_signal, SA_RESETHAND);
    for (int s : crash_signals) install(s, on_terminating_signal, SA_RESETHAND);
    install(SIGTSTP, on_stop, SA_RESTART);
    install(SIGCONT, on_continue, SA_RESTART);
    install(SIGWINCH, on_resize, SA_RESTART);
    record.previous_terminate = std::set_terminate(restore_on_terminate);
    if (!record.exit_hook_installed) {
      std::atexit(restore_at_exit);
      record.exit_hook_installed = true;
    }
    record.taken = 1;
    enter_terminal();
  }
}

TerminalSession::~TerminalSession() {
  restore();
  SignalsHeld held;
  for (int s : terminating_signals) uninstall(s);
  for (int s : crash_signals) uninstall(s);
  uninstall(SIGTSTP);
  uninstall(SIGCONT);
  uninstall(SIGWINCH);
  std::set_terminate(record.previous_terminate);
  ::close(record.wake_write);
  ::close(wake_read_);
  record = SignalRecord{.exit_hook_installed = record.exit_hook_installed};
}

void TerminalSession::restore() {
  if (restored_) return;
  restored_ = true;
  {
    SignalsHeld held;
    if (record.taken) {
      // The rest of a frame first, so the terminal is left between escape sequences.
      write_fully(out_fd_, pending_.data(), pending_.size());
      record.taken = 0;
      leave_terminal(true);
    }
  }
  pending_.clear();
  if (!after_.empty()) write_fully(out_fd_, after_.data(), after_.size());
  after_.clear();
}

void TerminalSession::hang_up(std::string_view line) {
  {
    SignalsHeld held;
    ::clock_gettime(CLOCK_MONOTONIC, &record.hang_deadline);
    record.hang_deadline.tv_sec += hang_up_wait_ms / 1000;
    record.hang_deadline.tv_nsec += (hang_up_wait_ms % 1000) * 1000000;
    if (record.hang_deadline.tv_nsec >= 1000000000) {
      record.hang_deadline.tv_sec += 1;
      record.hang_deadline.tv_nsec -= 1000000000;
    }
    record.hung = 1;
    if (record.taken) {
      write_fully(out_fd_, pending_.data(), pending_.size());
      record.taken = 0;
      leave_terminal(true);
    }
    restored_ = true;
    // Standard error is often the same terminal: not waited for past the deadline either.
    const int err_flags = ::fcntl(2, F_GETFL);
    if (err_flags >= 0) ::fcntl(2, F_SETFL, err_flags | O_NONBLOCK);
    write_fully(2, line.data(), line.size());
    if (err_flags >= 0) ::fcntl(2, F_SETFL, err_flags);
    // The end a hang-up of the line makes: SIGHUP's own, which the parent (a shell, sshd) sees.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(SIGHUP, &dfl, nullptr);
    ::raise(SIGHUP);  // held until the signals are let through below
  }
  std::_Exit(128 + SIGHUP);
}

void TerminalSession::write_frame(std::string_view bytes) {
  pending_ += bytes;
  flush();
}

bool TerminalSession::flush() {
  SignalsHeld held;
  if (!record.taken) pending_.clear();
  std::size_t done = 0;
  while (done < pending_.size()) {
    const ssize_t w = ::write(out_fd_, pending_.data() + done, pending_.size() - done);
    if (w > 0) {
      done += static_cast<std::size_t>(w);
    } else if (w < 0 && errno == EINTR) {
      continue;
    } else if (w < 0 && errno == EAGAIN) {
      break;  // the terminal is reading slowly: the rest when it takes more
    } else {
      done = pending_.size();  // the terminal is gone: nothing more to do
    }
  }
  pending_.erase(0, done);
  return pending_.empty();
}

TerminalSize TerminalSession::size() const {
  winsize ws{};
  if (::ioctl(out_fd_, TIOCGWINSZ, &ws) == 0) return terminal_size(ws.ws_col, ws.ws_row, ws.ws_xpixel, ws.ws_ypixel);
  return {};
}

void TerminalSession::set_unanswered(int count) { record.unanswered = count; }

void TerminalSession::set_leave_prefix(std::string_view bytes) {
  SignalsHeld held;
  const std::size_t n = std::min(bytes.size(), sizeof record.leave_prefix - 1);
  std::copy_n(bytes.data(), n, record.leave_prefix);
  record.leave_prefix_size = n;
}

TerminalSession::Events TerminalSession::take_events() {
  Events e;
  char buf[64];
  ssize_t n;
  while ((n = ::read(wake_read_, buf, sizeof buf)) > 0)
    for (ssize_t i = 0; i < n; ++i) {
      if (buf[i] == 'W') e.resized = true;
      if (buf[i] == 'C') e.continued = e.resized = true;  // the size may have changed meanwhile too
    }
  return e;
}

}  // namespace hosts::terminal
