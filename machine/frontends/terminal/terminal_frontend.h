// The terminal frontend: the machine shown in the terminal it runs in, in real time.
//
// Time. The machine's clock follows the host's monotonic clock: a wait sleeps in poll() until the
// host reaches the wanted time, then moves the machine's clock exactly there (a retrace wait
// lands in the retrace it asked for). A program that falls behind the host by more than a frame
// is not made to catch up in a rush: the lag is forgiven. A key read with an empty queue sleeps
// in poll() and wakes only for input, for a blink phase change of what is on the screen, for a
// resize or a continue, and once to show changes a present had to leave for the next frame.
//
// Presenting. At each point where the program lets time pass (a wait, a key status check, a key
// read) the frontend presents what changed, at most once a frame of the 70 Hz clock: changes made
// after a frame's present are shown at the next frame's start.
//
// Input. Bytes from the terminal go through the InputDecoder into the DOS key queue as they
// arrive, also during waits. Ctrl-C is byte 3 in that queue, as DOS saw it: a DOS key read then
// ends the program (machine::ProgramBreak). End of input (the terminal gone) stops the run with
// machine::RunStopped{1}.
//
// Console output (fast console output, the program's standard output) is kept and written to
// standard output as UTF-8 once the terminal is given back (finish(), or exit()), so that it
// neither tears the screen nor is lost with the alternate screen. It is lost when a signal ends
// the program.
//
// The speaker is not heard: a terminal has no way to play a tone.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "machine/frontend.h"
#include "machine/frontends/terminal/compose.h"
#include "machine/frontends/terminal/input_decoder.h"
#include "machine/frontends/terminal/renderer.h"
#include "machine/frontends/terminal/tty.h"

namespace machine::terminal {

class TerminalFrontend : public Frontend {
 public:
  // Takes over the terminal (throws NotATerminal when standard input or output is none).
  explicit TerminalFrontend(Capabilities caps = detect_capabilities(), int in_fd = 0, int out_fd = 1);

  void wait_until(Machine& m, std::uint64_t until_us) override;
  void key_check(Machine& m) override;
  void wait_for_key(Machine& m) override;
  void console_output(Machine& m, std::string_view bytes) override;

  // Gives the terminal back and writes the console output kept meanwhile.
  void finish() { session_.restore(); }

 private:
  // The host's monotonic clock since the start, and the same less the lag forgiven: the time the
  // machine's clock follows.
  std::uint64_t raw_us() const;
  std::uint64_t host_us() const;
  void present_if_due(Machine& m);
  // One poll() for at most timeout_us (0: just look; -1: no limit), taking input and signals.
  void pump(Machine& m, std::int64_t timeout_us);
  // The earliest of what must wake a sleep besides input: a settled Esc, a blink phase change, a
  // present left for the next frame.
  std::uint64_t next_wake_us(const Machine& m) const;

  TerminalSession session_;
  Composer composer_;
  Renderer renderer_;
  InputDecoder decoder_;
  TerminalSize size_;
  std::chrono::steady_clock::time_point start_;
  std::uint64_t forgiven_us_ = 0;
  std::uint64_t presented_frame_ = ~std::uint64_t{0};
  bool present_left_ = false;
  std::vector<std::uint8_t> keys_;
};


}  // namespace machine::terminal
