// The start-up question as the terminal host asks it: once, as it takes the terminal over, and
// without waiting for the answers. The program starts at once in what the environment says (the
// setting, COLORTERM, terminfo; text cells for pictures, no pacing). The answers come whenever
// the link brings them, in the terminal's input, where the key decoder takes them apart from the
// keys; they are gathered here, and once the device attributes (DA1) have come, which every
// terminal answers and which are asked last, the host adopts what they say (24-bit colour,
// pictures, pacing). No timer decides: an answer 2 ms or 2 s late is the same answer.
// --probe asks the same questions and waits for the answers, a bounded time (probe_terminal).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "hosts/terminal/protocol/graphics_detect.h"
#include "hosts/terminal/text/colour.h"

namespace hosts::terminal {

struct StartupQuestion {
  std::string bytes;         // the questions, DA1 last; empty where none is asked
  bool asks_colour = false;  // the colour question is among them: the environment left it open
  bool inside_tmux = false;  // the picture choice is text cells whatever the answers
  GraphicsRequest request = GraphicsRequest::automatic;
};

// What is known before any answer, and what is asked.
struct StartupChoice {
  Capabilities caps;        // as the environment says (environment_capabilities)
  GraphicsChoice graphics;  // as the request says without answers
  StartupQuestion question;
};

// The choice at start for `request`, and the question for in_fd/out_fd (asked only where both
// are terminals): the picture questions unless text cells are asked for or the terminal is the
// Linux console (which shows an APC it does not know), the kitty query not inside tmux (which
// takes it for a title), the colour question where the environment left the colour open, and
// DA1 last always (its answer also tells that the terminal answers the pacing's requests).
StartupChoice startup_choice(GraphicsRequest request, int in_fd, int out_fd);

// What the answers in `reply` (whole sequences, or all that came, in any order of reads) make of
// the choice at start: 24-bit colour where the question's colour came back, the pictures as
// choose_graphics makes them; the answers none while DA1 has not come.
TerminalProbe answered_choice(const Capabilities& caps, const StartupQuestion& question, std::string_view reply);

// The answers, gathered as the key decoder hands them over, until DA1 has come.
class StartupAnswers {
 public:
  // At most this much is held (the newest): a terminal's answers are a few hundred bytes.
  static constexpr std::size_t held_bytes = 16384;

  // Whole answer sequences, any number of them one after another.
  void take(std::string_view answers);
  // DA1 has come: the answers are all there, and more are not taken.
  bool complete() const { return complete_; }
  const std::string& reply() const { return reply_; }

 private:
  std::string reply_;
  bool complete_ = false;
};

}  // namespace hosts::terminal
