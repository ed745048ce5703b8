// The terminal taken over for the length of a run, and given back on every way out.
//
// While a TerminalSession lives the terminal is in raw mode (Ctrl-C, Ctrl-Z and Ctrl-S arrive as
// bytes, for the DOS program to see), on the alternate screen, with the cursor hidden and
// bracketed paste on. One restore routine gives it back as it was: a pre-built byte string
// written with write(2), then the saved termios, safe in a signal handler and safe to call twice.
// It runs at the session's end, at exit(), on std::terminate, on SIGINT, SIGTERM, SIGQUIT and
// SIGHUP (then the signal takes its default course), and on a crash (SIGSEGV, SIGBUS, SIGFPE,
// SIGILL, SIGABRT). SIGTSTP restores the terminal and stops; SIGCONT takes it over again and asks
// for a full redraw; SIGWINCH asks for a new size. Signal handlers only write a byte to a
// self-pipe (wake_fd) for the host's poll(); the little state they must reach is the one
// process-wide record in tty.cpp, which is why only one session may exist at a time.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "hosts/terminal/protocol/pixel_size.h"

namespace hosts::terminal {

struct NotATerminal : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class TerminalSession {
 public:
  // Takes the terminal on in_fd and out_fd; throws NotATerminal when either is no terminal.
  explicit TerminalSession(int in_fd = 0, int out_fd = 1);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Gives the terminal back, then writes what write_after kept. Only the first call acts.
  void restore();
  bool restored() const { return restored_; }

  // A whole frame's bytes: written as far as the terminal takes them now, the rest kept for
  // flush(). Signals that restore the terminal are held back during each write, and the restore
  // writes the rest of a frame first (an escape sequence cut in two can wedge a terminal).
  void write_frame(std::string_view bytes);
  // Writes more of a frame's rest, without waiting; true when none is left.
  bool flush();
  // Whether a frame's rest waits for the terminal to take it (output_fd() becomes writable).
  bool output_pending() const { return !pending_.empty(); }
  int output_fd() const { return out_fd_; }
  // Bytes the restore sends before it leaves the alternate screen (deleting the pictures the
  // terminal holds); at most 63, kept where a signal handler reaches them.
  void set_leave_prefix(std::string_view bytes);
  // How many answers the terminal owes now: to the status requests written so far, and one for
  // the start-up question while its device attributes have not come. They would reach the shell
  // after the program (a line editor drops the escape and types the rest): the restore reads
  // them away first, waiting at most half a second for them.
  void set_unanswered(int count);
  // Keeps bytes for standard output after the terminal is given back.
  void write_after(std::string_view bytes) { after_ += bytes; }

  // The terminal stopped reading (hang_watch.h): gives it back as far as it takes within a
  // quarter second (the rest of a frame, the leave sequence; the modes at once, without waiting
  // for output to drain or for answers), writes `line` to standard error as far as it takes it,
  // and ends the process by SIGHUP, as a hang-up of the line ends it.
  [[noreturn]] void hang_up(std::string_view line);

  TerminalSize size() const;
  int input_fd() const { return in_fd_; }
  // Readable when a signal asked for something; take_events says what.
  int wake_fd() const { return wake_read_; }

  struct Events {
    bool resized = false;
    bool continued = false;  // stopped and continued: the screen must be drawn again
  };
  Events take_events();

 private:
  int in_fd_, out_fd_;
  int wake_read_ = -1;
  bool restored_ = false;
  std::string after_;
  std::string pending_;
};

}  // namespace hosts::terminal
