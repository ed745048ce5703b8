// The start-up question as the terminal host asks it: once, as it takes the terminal over, and
// without waiting for the answers. The program starts at once in what the environment says (the
// setting, COLORTERM, terminfo; text cells for pictures, no pacing). The answers come whenever
// the link brings them, in the terminal's input, where the key decoder takes them apart from the
// keys; they are gathered here, and once the device attributes (DA1) have come, which every
// terminal answers and which are asked last, the host adopts what they say (24-bit colour,
// pictures, pacing). No timer decides: an answer 2 ms or 2 s late is the same answer.
// --probe asks the same questions and waits for the answers, a bounded time (probe_terminal).
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

#include "hosts/terminal/protocol/terminal_setup.h"

namespace hosts::terminal {

// How long --probe, which exists to tell, waits for the answers: longer than any link's round
// trip. (The host itself never waits.)
inline constexpr std::chrono::milliseconds probe_wait{2000};

// The setup at start for `request`: what the environment says (the colour as
// truecolor_without_asking has it, BROLIK_REPOSITION=1 for the ambiguous-width fallback, TERM for
// the repertoire), the pictures as the request says without answers, and the question for
// in_fd/out_fd (asked only where both are terminals): the picture questions unless text cells
// are asked for or the terminal is the Linux console (which shows an APC it does not know), the
// kitty query not inside tmux (which takes it for a title), the colour question where the
// environment left the colour open, and DA1 last always (its answer also tells that the terminal
// answers the pacing's requests).
TerminalSetup startup_setup(GraphicsRequest request, int in_fd = 0, int out_fd = 1);

// What the answers in `reply` (whole sequences, or all that came, in any order of reads) make of
// `asked`, the setup the question was asked from: 24-bit colour where the question's colour came
// back; the pictures: kitty where the query was answered, else sixel where DA1 has 4, else text
// cells, a request other than automatic followed as it stands; the sixel registers and the cell
// size the terminal told, and that it answers. While DA1 has not come, the pictures are as the
// request says without answers, and only the colour is taken.
TerminalSetup answered_setup(const TerminalSetup& asked, std::string_view reply);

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

// The setup for `request` as --probe finds it: the start-up question asked on standard input and
// `out_fd`, waiting for the answers at most probe_wait. When standard output is no terminal
// (--probe into a file), `out_fd` is standard error.
TerminalSetup probe_terminal(GraphicsRequest request, int out_fd = 1);

}  // namespace hosts::terminal
