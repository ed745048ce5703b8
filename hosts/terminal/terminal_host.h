// The terminal host: the machine shown in the terminal it runs in, in real time.
//
// A host of the real-time core (realtime_host.h), which keeps the time, decides when to
// present and sleeps here in poll(), which wakes for input, for a blink phase change of what is
// on the screen, for a settled Esc, for a resize or a continue, and for the terminal taking more
// of a frame.
//
// Presenting. What the machine shows is composed for the terminal's size and rendered as the
// bytes that change what it shows: text cells, or in the raster mode the VGA's own picture by the
// kitty graphics protocol or as sixel (picture_renderer.h). The terminal's output never blocks:
// a frame the terminal is slow to read is finished as it reads (output_pacer.h: where the
// terminal answers questions, as it answers, so that little waits in the kernel's buffers), no
// new frame is composed meanwhile, and once it has all been taken the newest picture is shown.
//
// The start-up question (startup_question.h) is asked as the terminal is taken over, and the
// program starts at once in what the environment says. Its answers, whenever they come, are
// taken from the input by the InputDecoder; once the device attributes have come the host adopts
// them: 24-bit colour, the VGA's picture, pacing (the terminal answers), with the screen drawn
// again whole where what it shows changes.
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

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hosts/realtime/realtime_host.h"
#include "hosts/terminal/hang_watch.h"
#include "hosts/terminal/input_decoder.h"
#include "hosts/terminal/output_pacer.h"
#include "hosts/terminal/pictures/picture_renderer.h"
#include "hosts/terminal/protocol/startup_question.h"
#include "hosts/terminal/protocol/terminal_setup.h"
#include "hosts/terminal/text/compose.h"
#include "hosts/terminal/text/renderer.h"
#include "hosts/terminal/tty.h"
#include "machine/monitor.h"

namespace hosts::terminal {

class TerminalHost : public realtime::RealtimeHost {
 public:
  // Takes over the terminal (throws NotATerminal when in_fd or out_fd is none), drawn as `setup`
  // says and asked its question, on `clock` (the host's steady clock unless a test drives one).
  // `program` names the glyphs of the program's own font.
  explicit TerminalHost(const TerminalSetup& setup, int in_fd = 0, int out_fd = 1, ProgramGlyphs program = {},
                        realtime::HostClock clock = realtime::HostClock());

  void console_output(machine::Machine& m, std::string_view bytes) override;

  // How long a terminal that answered may owe an answer before it is taken to be gone
  // (hang_watch.h; none: never; default_hang_limit_us until this is called). `name` begins the
  // line that the end then leaves on standard error.
  void end_when_hung(std::optional<std::uint64_t> limit_us, std::string name);

  // Gives the terminal back and writes the console output kept meanwhile.
  void finish() { session_.restore(); }

 protected:
  // The earliest of a settled Esc, the output pacer's deadline, the hang limit and a phase change
  // of what the terminal shows (a blinking cell that can be seen, the cursor).
  std::uint64_t next_wake_us(const machine::Machine& m) const override;

 private:
  // One poll() for at most timeout_us (0: just look; -1: no limit), taking input, signals and
  // the terminal's readiness to take more of a frame.
  void pump(machine::Machine& m, std::int64_t timeout_us) override;
  bool present(machine::Machine& m) override;
  // Hands the session what the pacer lets go now; asks for the next picture once all is taken.
  void write_ready();
  PixelGeometry geometry() const;
  // Ends the program as a hang-up does when the terminal owes an answer past the hang limit.
  void end_if_hung();
  // Takes the start-up answers the decoder found; adopts them once they are complete.
  void take_startup_answers();
  void adopt(const TerminalSetup& found);
  // The raster mode in `mode` (kitty or sixel), its pictures deleted on every way out.
  void show_pictures(GraphicsMode mode);
  // The start-up question's device attributes are still awaited (for a few seconds at most: a
  // terminal may never answer).
  bool startup_answer_owed() const;
  // Tells the decoder and the session's restore whether the terminal owes answers now.
  void note_answers_owed();

  TerminalSession session_;
  machine::MonitorState look_;  // the look at each present, kept for its storage
  Composer composer_;
  Renderer renderer_;
  InputDecoder decoder_;
  TerminalSize size_;
  TerminalSetup setup_;
  std::optional<PictureRenderer> picture_;  // in the raster mode
  OutputPacer pacer_;
  HangWatch hang_;
  std::string name_ = "viewer";
  bool picture_owed_ = false;  // a present was declined while a frame was still being written
  std::vector<std::uint8_t> keys_;
  // The start-up question's answers, and what adopting them needs.
  ProgramGlyphs program_;
  StartupAnswers startup_;
  std::uint64_t asked_us_ = 0;  // when the question was written, on clock().raw_us()
};

}  // namespace hosts::terminal
