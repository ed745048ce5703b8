// The Linux virtual console taken over for the length of a run, and given back on every way out.
//
// Taken: the keyboard in raw mode (KDSKBMODE K_RAW: the bytes read are set-1 scan codes, as a
// PC's keyboard controller gave them), the terminal's line discipline raw (no echo, no signals
// from the scan bytes), console switching made the program's (VT_SETMODE VT_PROCESS: the
// kernel asks before switching away, by SIGUSR1, and says when the console is back, by
// SIGUSR2), the cursor hidden and its flash set to the VGA's rate. The host then loads its font
// (KDFONTOP), sets colours and writes cells through /dev/vcsaN.
//
// Given back, by one routine made only of ioctl(2), write(2), pwrite(2) and tcsetattr(3), so
// that it is safe in a signal handler and safe to call twice: the keyboard's mode first (a
// console left in raw mode takes no more keys: Alt+SysRq+R gives the keyboard back after a kill
// -9, which nothing can catch), the speaker silent, the console's text or graphics mode, its
// switching mode, the font saved at the start (KD_FONT_OP_GET), the colours (ESC ] R: the
// console's default map), the cursor's shape, flash and visibility, the screen's contents and
// the cursor's place (the saved /dev/vcsaN, header and cells), the terminal's modes, with the
// scan bytes still unread thrown away. It runs at the session's end, at exit(), on
// std::terminate, on SIGINT, SIGTERM, SIGQUIT and SIGHUP (then the signal takes its default
// course), on a crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT), and, but for the switching
// mode, before the console is let go for another; and on SIGTSTP, whole, before the process
// stops (SIGCONT has it taken again, the host told by the wake). The little the handlers must reach is one
// process-wide record in console_session.cpp, which is why only one session may exist at a time.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/vt/console_font.h"

namespace hosts::vt {

struct NotAConsole : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Whether `fd` is a Linux virtual console (KDGETMODE answers on it).
bool is_virtual_console(int fd);
// The console's number (1-63) behind `fd`, 0 when it cannot be told.
int console_number(int fd);

class ConsoleSession {
 public:
  // Takes the console on `fd` (read and written); throws NotAConsole when it is none, and
  // std::runtime_error when its screen (/dev/vcsaN) cannot be read and written.
  explicit ConsoleSession(int fd = 0);
  ~ConsoleSession();
  ConsoleSession(const ConsoleSession&) = delete;
  ConsoleSession& operator=(const ConsoleSession&) = delete;

  // Gives the console back. Only the first call acts.
  void restore();

  int fd() const { return fd_; }
  int number() const { return number_; }
  // The console's size in cells now (it changes with the font's width).
  int columns() const;
  int rows() const;
  // The lock states the console's keyboard had at the start (realtime::mod_num_lock, mod_caps_lock).
  std::uint8_t locks() const { return locks_; }

  // Loads `font`; false when the console refuses it (a width it cannot show).
  bool load_font(const ConsoleFont& font);
  // Escape sequences for the console (colours, the cursor's shape).
  void write_tty(std::string_view bytes);
  // `count` cells (character | attribute << 8) at cell `at` of the console's screen.
  void write_cells(int at, const std::uint16_t* cells, int count);
  void place_cursor(int col, int row);
  // The console's KD_GRAPHICS (true: it draws nothing, the framebuffer is ours) or KD_TEXT.
  void set_graphics(bool graphics);
  // The speaker's tone (0: silent), through the console's KIOCSOUND.
  void sound(std::uint32_t hz);

  // Switching. Readable when the kernel asked to switch away or gave the console back.
  int wake_fd() const;
  struct Events {
    bool release = false;    // another console is wanted: let go (release())
    bool acquire = false;    // the console is back: take it again (acquire())
    bool continued = false;  // continued after a stop: take it again (resume())
  };
  Events take_events();
  // Gives the console back for the switch (all but the switching mode) and lets it go.
  void release();
  // Takes the console again once it is back.
  void acquire();
  // After a stop (SIGTSTP gave the console back, switching too) and SIGCONT: takes switching
  // again, and the console if it is in front (else at its acquire()). False when there was no
  // stop to come back from.
  bool resume();
  // Whether the console is ours to draw on now.
  bool active() const { return active_; }
  // Asks for console `n` (1-63).
  void switch_to(int n);

 private:
  void take();
  void take_switching();

  int fd_;
  int vcsa_ = -1;
  int number_ = 0;
  std::uint8_t locks_ = 0;
  bool active_ = true;
  bool restored_ = false;
  std::vector<std::uint8_t> saved_font_;
  std::vector<std::uint8_t> saved_screen_;
};

}  // namespace hosts::vt
