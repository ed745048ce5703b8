/*
 * Sends a question string to a terminal and gathers the raw bytes that come back. The input's
 * modes are saved, changed for the exchange and put back before returning, while HeldSignals spans
 * all three steps. The reply is neither split nor interpreted here: read_graphics_answers only
 * says when to stop.
 */
#include "hosts/terminal/protocol/terminal_question.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "hosts/terminal/protocol/graphics_detect.h"
#include "hosts/terminal/protocol/held_signals.h"

namespace hosts::terminal {

std::string ask_terminal(int in_fd, int out_fd, std::string_view questions, std::chrono::milliseconds wait) {
  const HeldSignals held;  // from before the first change to after the last restore
  termios saved{};
  if (::tcgetattr(in_fd, &saved) != 0) return {};
  termios quiet = saved;
  // Without ICANON the bytes arrive with no newline needed, and without ECHO the answers are not
  // printed on the screen.
  quiet.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  quiet.c_cc[VMIN] = 0;
  quiet.c_cc[VTIME] = 0;
  if (::tcsetattr(in_fd, TCSANOW, &quiet) != 0) return {};

  std::string reply;
  std::size_t written = 0;
  while (written < questions.size()) {
    const ssize_t n = ::write(out_fd, questions.data() + written, questions.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  // A write that failed part way skips the wait but still reaches the restore below.
  if (written == questions.size()) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (!read_graphics_answers(reply)) {  // DA1 has not come
      // Recomputed each turn, so answers arriving in pieces share one limit: of 2000 ms, a piece
      // after 300 leaves 1700.
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      pollfd fd{in_fd, POLLIN, 0};
      const int ready = ::poll(&fd, 1, static_cast<int>(left.count()));
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0) break;
      char buf[512];
      const ssize_t n = ::read(in_fd, buf, sizeof buf);
      if (n <= 0) break;
      reply.append(buf, static_cast<std::size_t>(n));
    }
  }
  ::tcsetattr(in_fd, TCSANOW, &saved);
  return reply;
}

}  // namespace hosts::terminal
