#include "hosts/vt/console_session.h"

#include <fcntl.h>
#include <linux/kd.h>
#include <linux/vt.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "hosts/realtime/key_event.h"
#include "hosts/vt/console_frame.h"

namespace hosts::vt {

namespace {

constexpr int terminating_signals[] = {SIGINT, SIGTERM, SIGQUIT, SIGHUP};
constexpr int crash_signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int release_signal = SIGUSR1;
constexpr int acquire_signal = SIGUSR2;

// The cursor's shape to the console's default, its flash to the console's default, shown.
constexpr char leave_bytes[] = "\033]R\033[?0c\033[16]\033[?25h";

// The largest font KD_FONT_OP_GET hands out: 512 glyphs of 32 rows of 32 dots.
constexpr std::size_t max_font_bytes = 512 * kd_font_glyph_rows * 4;
constexpr std::size_t vcsa_header = 4;

// What the signal handlers, the exit hook and the terminate hook must reach: the process-wide
// record of the one live session. Written only while signals are blocked or before handlers are
// installed.
struct Record {
  volatile sig_atomic_t modes_taken = 0;      // keyboard, console mode, font, colours, termios
  volatile sig_atomic_t switching_taken = 0;  // VT_PROCESS
  volatile sig_atomic_t stopped = 0;          // given back for a stop (SIGTSTP), to be taken again
  int fd = -1;
  int vcsa = -1;
  int keyboard_mode = K_UNICODE;
  int console_mode = KD_TEXT;
  vt_mode switching{};
  termios modes{};
  bool font_saved = false;
  console_font_op font{};
  const std::uint8_t* screen = nullptr;
  std::size_t screen_size = 0;
  int wake_read = -1, wake_write = -1;
};
Record record;
struct sigaction previous_actions[NSIG];
bool hooks_installed = false;
std::terminate_handler previous_terminate = nullptr;

void write_all(int fd, const void* data, std::size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
}

void pwrite_all(int fd, const void* data, std::size_t size, off_t at) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::pwrite(fd, p, size, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    p += n;
    at += n;
    size -= static_cast<std::size_t>(n);
  }
}

// Async-signal-safe: ioctl(2), write(2), pwrite(2), tcflush(3) and tcsetattr(3) only.
void give_back(bool keep_switching) {
  const int saved_errno = errno;
  const int fd = record.fd;
  if (record.modes_taken) {
    record.modes_taken = 0;
    // First the keyboard: a console left raw takes no more keys.
    ::ioctl(fd, KDSKBMODE, record.keyboard_mode);
    ::ioctl(fd, KIOCSOUND, 0);
    // The font can only be set in text mode.
    ::ioctl(fd, KDSETMODE, record.console_mode == KD_GRAPHICS ? KD_TEXT : record.console_mode);
    if (record.font_saved) {
      console_font_op op = record.font;
      ::ioctl(fd, KDFONTOP, &op);
    }
    write_all(fd, leave_bytes, sizeof leave_bytes - 1);
    if (record.screen) pwrite_all(record.vcsa, record.screen, record.screen_size, 0);
    if (record.console_mode != KD_TEXT) ::ioctl(fd, KDSETMODE, record.console_mode);
    ::tcflush(fd, TCIFLUSH);  // scan bytes nobody read: not the shell's
    ::tcsetattr(fd, TCSANOW, &record.modes);
  }
  if (!keep_switching && record.switching_taken) {
    record.switching_taken = 0;
    ::ioctl(fd, VT_SETMODE, &record.switching);
  }
  errno = saved_errno;
}

void on_terminating_signal(int sig) {
  give_back(false);
  // SA_RESETHAND put the default action back; the signal, raised again, takes it once this
  // handler returns.
  ::raise(sig);
}

// A stop gives the console back whole, switching too: a stopped process could never answer the
// kernel's request to switch away, and the console would be stuck in front with a raw keyboard.
void on_stop(int) {
  const int saved_errno = errno;
  // Let go for another console, the switching mode is still ours: given back too.
  if (record.modes_taken || record.switching_taken) {
    give_back(false);
    record.stopped = 1;
  }
  ::kill(::getpid(), SIGSTOP);
  errno = saved_errno;
}

// Taking the console again is not for a handler (it reads the console's state into memory it
// allocates): the host is woken to do it.
void on_continue(int) {
  const int saved_errno = errno;
  if (record.stopped && record.wake_write >= 0) {
    [[maybe_unused]] const ssize_t n = ::write(record.wake_write, "c", 1);
  }
  errno = saved_errno;
}

void on_switch_signal(int sig) {
  const int saved_errno = errno;
  const char c = sig == release_signal ? 'r' : 'a';
  if (record.wake_write >= 0) {
    [[maybe_unused]] const ssize_t n = ::write(record.wake_write, &c, 1);
  }
  errno = saved_errno;
}

void on_exit() { give_back(false); }

void on_terminate() {
  give_back(false);
  if (previous_terminate) previous_terminate();
  std::abort();
}

void install(int sig, void (*handler)(int), int flags) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;
  ::sigaction(sig, &sa, &previous_actions[sig]);
}

void uninstall(int sig) { ::sigaction(sig, &previous_actions[sig], nullptr); }

// Holds the signals that restore or switch while the record changes.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : terminating_signals) sigaddset(&set, s);
    sigaddset(&set, release_signal);
    sigaddset(&set, acquire_signal);
    sigaddset(&set, SIGTSTP);
    sigaddset(&set, SIGCONT);
    ::sigprocmask(SIG_BLOCK, &set, &old_);
  }
  ~SignalsHeld() { ::sigprocmask(SIG_SETMASK, &old_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t old_;
};

std::string why(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

bool is_virtual_console(int fd) {
  int mode = 0;
  return ::ioctl(fd, KDGETMODE, &mode) == 0;
}

int console_number(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISCHR(st.st_mode) && major(st.st_rdev) == 4 && minor(st.st_rdev) >= 1 &&
      minor(st.st_rdev) <= 63)
    return static_cast<int>(minor(st.st_rdev));
  // /dev/tty0 and /dev/console stand for the console in front.
  vt_stat state{};
  if (::ioctl(fd, VT_GETSTATE, &state) == 0) return state.v_active;
  return 0;
}

ConsoleSession::ConsoleSession(int fd) : fd_(fd) {
  if (!is_virtual_console(fd)) throw NotAConsole("not a Linux virtual console");
  if (record.fd >= 0) throw std::runtime_error("the console is taken already");
  number_ = console_number(fd);
  if (number_ <= 0) throw NotAConsole("the console's number cannot be told");
  const std::string vcsa_path = "/dev/vcsa" + std::to_string(number_);
  vcsa_ = ::open(vcsa_path.c_str(), O_RDWR | O_CLOEXEC);
  if (vcsa_ < 0) throw std::runtime_error(why(vcsa_path.c_str()));
  int wake[2];
  if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
    ::close(vcsa_);
    throw std::runtime_error(why("pipe"));
  }
  {
    SignalsHeld held;
    record.fd = fd;
    record.vcsa = vcsa_;
    record.wake_read = wake[0];
    record.wake_write = wake[1];
    if (::ioctl(fd, VT_GETMODE, &record.switching) != 0) record.switching = vt_mode{VT_AUTO, 0, 0, 0, 0};
  }
  saved_font_.resize(max_font_bytes);
  try {
    take();
  } catch (...) {
    restore();
    throw;
  }
  for (int s : terminating_signals) install(s, on_terminating_signal, SA_RESETHAND);
  for (int s : crash_signals) install(s, on_terminating_signal, SA_RESETHAND | SA_NODEFER);
  install(release_signal, on_switch_signal, SA_RESTART);
  install(acquire_signal, on_switch_signal, SA_RESTART);
  install(SIGTSTP, on_stop, SA_RESTART);
  install(SIGCONT, on_continue, SA_RESTART);
  if (!hooks_installed) {
    hooks_installed = true;
    std::atexit(on_exit);
    previous_terminate = std::set_terminate(on_terminate);
  }
  take_switching();
}

void ConsoleSession::take_switching() {
  // The kernel asks before it switches away, and says when the console is back.
  SignalsHeld held;
  vt_mode mode{};
  mode.mode = VT_PROCESS;
  mode.relsig = release_signal;
  mode.acqsig = acquire_signal;
  if (::ioctl(fd_, VT_SETMODE, &mode) == 0) record.switching_taken = 1;
}

ConsoleSession::~ConsoleSession() { restore(); }

void ConsoleSession::take() {
  SignalsHeld held;
  // What there is to give back.
  if (::tcgetattr(fd_, &record.modes) != 0) throw std::runtime_error(why("tcgetattr"));
  int keyboard_mode = K_UNICODE;  // KDGKBMODE writes an int
  if (::ioctl(fd_, KDGKBMODE, &keyboard_mode) != 0) throw std::runtime_error(why("KDGKBMODE"));
  record.keyboard_mode = keyboard_mode;
  int console_mode = KD_TEXT;
  ::ioctl(fd_, KDGETMODE, &console_mode);
  record.console_mode = console_mode;
  char flags = 0;
  locks_ = 0;
  if (::ioctl(fd_, KDGKBLED, &flags) == 0) {
    if (flags & LED_NUM) locks_ |= realtime::mod_num_lock;
    if (flags & LED_CAP) locks_ |= realtime::mod_caps_lock;
  }
  console_font_op get{};
  get.op = KD_FONT_OP_GET;
  get.width = 32;
  get.height = 32;
  get.charcount = 512;
  get.data = saved_font_.data();
  record.font_saved = ::ioctl(fd_, KDFONTOP, &get) == 0;
  if (record.font_saved) {
    record.font = get;
    record.font.op = KD_FONT_OP_SET;
    record.font.flags = 0;
  }
  std::uint8_t header[vcsa_header];
  if (::pread(vcsa_, header, sizeof header, 0) != static_cast<ssize_t>(sizeof header))
    throw std::runtime_error(why("reading the console's screen"));
  saved_screen_.assign(vcsa_header + std::size_t{header[0]} * header[1] * 2, 0);
  const ssize_t got = ::pread(vcsa_, saved_screen_.data(), saved_screen_.size(), 0);
  if (got != static_cast<ssize_t>(saved_screen_.size())) throw std::runtime_error(why("reading the console's screen"));
  record.screen = saved_screen_.data();
  record.screen_size = saved_screen_.size();

  // Ours now.
  record.modes_taken = 1;
  termios raw = record.modes;
  ::cfmakeraw(&raw);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (::tcsetattr(fd_, TCSANOW, &raw) != 0) throw std::runtime_error(why("tcsetattr"));
  if (::ioctl(fd_, KDSKBMODE, K_RAW) != 0) throw std::runtime_error(why("KDSKBMODE"));
  ::tcflush(fd_, TCIFLUSH);  // what was typed before is characters, not scan bytes
  if (console_mode != KD_TEXT) ::ioctl(fd_, KDSETMODE, KD_TEXT);
  const std::string enter = "\033[?25l\033[16;" + std::to_string(cursor_flash_ms) + "]";
  write_tty(enter);
}

void ConsoleSession::restore() {
  if (restored_) return;
  restored_ = true;
  {
    SignalsHeld held;
    give_back(false);
    for (int s : terminating_signals) uninstall(s);
    for (int s : crash_signals) uninstall(s);
    uninstall(release_signal);
    uninstall(acquire_signal);
    uninstall(SIGTSTP);
    uninstall(SIGCONT);
    if (record.wake_read >= 0) ::close(record.wake_read);
    if (record.wake_write >= 0) ::close(record.wake_write);
    record = Record{};
  }
  if (vcsa_ >= 0) ::close(vcsa_);
  vcsa_ = -1;
}

int ConsoleSession::columns() const {
  winsize ws{};
  if (::ioctl(fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0) return ws.ws_col;
  return 80;
}

int ConsoleSession::rows() const {
  winsize ws{};
  if (::ioctl(fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0) return ws.ws_row;
  return 25;
}

bool ConsoleSession::load_font(const ConsoleFont& font) {
  if (!record.font_saved) return false;  // what could not be saved is not replaced
  std::vector<std::uint8_t> data = font.data;
  console_font_op op{};
  op.op = KD_FONT_OP_SET;
  op.width = static_cast<unsigned>(font.width);
  op.height = static_cast<unsigned>(font.height);
  op.charcount = static_cast<unsigned>(font.charcount);
  op.data = data.data();
  return ::ioctl(fd_, KDFONTOP, &op) == 0;
}

void ConsoleSession::write_tty(std::string_view bytes) { write_all(fd_, bytes.data(), bytes.size()); }

void ConsoleSession::write_cells(int at, const std::uint16_t* cells, int count) {
  std::uint8_t bytes[2 * 256];
  while (count > 0) {
    const int n = count < 256 ? count : 256;
    for (int i = 0; i < n; ++i) {
      bytes[2 * i] = static_cast<std::uint8_t>(cells[i]);
      bytes[2 * i + 1] = static_cast<std::uint8_t>(cells[i] >> 8);
    }
    pwrite_all(vcsa_, bytes, static_cast<std::size_t>(2 * n),
               static_cast<off_t>(vcsa_header + 2 * static_cast<std::size_t>(at)));
    cells += n;
    at += n;
    count -= n;
  }
}

void ConsoleSession::place_cursor(int col, int row) {
  const std::uint8_t xy[2] = {static_cast<std::uint8_t>(col), static_cast<std::uint8_t>(row)};
  pwrite_all(vcsa_, xy, 2, 2);
}

void ConsoleSession::set_graphics(bool graphics) { ::ioctl(fd_, KDSETMODE, graphics ? KD_GRAPHICS : KD_TEXT); }

void ConsoleSession::sound(std::uint32_t hz) {
  // KIOCSOUND takes the timer's divisor of 1193180 Hz.
  const unsigned long divisor = hz ? 1193180UL / hz : 0;
  ::ioctl(fd_, KIOCSOUND, divisor);
}

int ConsoleSession::wake_fd() const { return record.wake_read; }

ConsoleSession::Events ConsoleSession::take_events() {
  Events e;
  char buf[64];
  ssize_t n;
  while ((n = ::read(record.wake_read, buf, sizeof buf)) > 0)
    for (ssize_t i = 0; i < n; ++i) {
      // The last word counts: a release asked for and then called off comes as both.
      if (buf[i] == 'r') e.release = true, e.acquire = false;
      if (buf[i] == 'a') e.acquire = true;
      if (buf[i] == 'c') e.continued = true;
    }
  return e;
}

bool ConsoleSession::resume() {
  {
    SignalsHeld held;
    if (!record.stopped) return false;
    record.stopped = 0;
  }
  take_switching();
  // Another console may have been put in front meanwhile: this one is taken when it is back.
  vt_stat state{};
  active_ = ::ioctl(fd_, VT_GETSTATE, &state) != 0 || state.v_active == number_;
  if (active_) take();
  return true;
}

void ConsoleSession::release() {
  {
    SignalsHeld held;
    give_back(true);
  }
  active_ = false;
  ::ioctl(fd_, VT_RELDISP, 1);
}

void ConsoleSession::acquire() {
  ::ioctl(fd_, VT_RELDISP, VT_ACKACQ);
  take();
  active_ = true;
}

void ConsoleSession::switch_to(int n) { ::ioctl(fd_, VT_ACTIVATE, n); }

}  // namespace hosts::vt
