// The viewer's title on a pseudo-terminal whose reader takes 4096 bytes a second and answers
// status requests as a terminal does once it has read them: however the screen is drawn (text
// cells, kitty graphics, sixel), when the program ends little is left on the way to the
// terminal, so its last byte reaches it soon after. Counted in bytes (what the reader takes
// after the program's end), which hold whatever the machine's load: at 4096 bytes a second,
// 0.5 s is 2048 bytes. Without the answers, as before the pacing, a pty buffer of frames was
// still queued. Prints the figures for the performance notes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

#include "hosts/terminal/terminal_host.h"
#include "machine/machine.h"
#include "machine/session.h"
#include "tests/hosts/terminal/protocol/recorded_answers.h"
#include "tests/hosts/terminal/slow_link/pty_reader.h"
#include "tests/support/scoped_env.h"
#include "viewer/screens.h"
#include "viewer/viewer.h"

namespace {

using namespace hosts::terminal;

struct Drain {
  std::size_t at_end = 0, after_end = 0;
  int left_for_shell = -1;  // bytes waiting in the terminal's input once all answers came
};

// The title, a key once its prompt asks, and the program's end at once after it; the reader
// takes `bytes_per_second` and answers `answer_delay_ms` after it read each request.
Drain title_then_end(GraphicsMode mode, bool answers, std::size_t bytes_per_second = 4096, int answer_delay_ms = 0) {
  int master = -1, slave = -1;
  winsize ws{};
  ws.ws_row = 25;
  ws.ws_col = 80;
  ws.ws_xpixel = 800;  // cells of 10x18: the picture at 1x
  ws.ws_ypixel = 450;
  EXPECT_EQ(::openpty(&master, &slave, nullptr, nullptr, &ws), 0);
  ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
  Drain d;
  {
    test::PtyReader reader(master, bytes_per_second, answers, answer_delay_ms);
    {
      TerminalSetup setup;
      setup.graphics = mode;
      setup.answers = answers;
      TerminalHost host(setup, slave, slave);
      machine::Machine m(host);
      bool pressed = false;
      host.on_key_wanted([&](machine::Machine&, bool) {
        if (!pressed && ::write(master, "x", 1) == 1) pressed = true;
      });
      pc::Session session(m);
      before_main();
      startup();
      title_screen();
      after_main();
      d.at_end = reader.bytes();
      host.finish();
    }
    EXPECT_TRUE(reader.wait_for("\x1b[?1049l", 60000)) << "the terminal was never given back";
    for (int i = 0; i < 1000 && reader.owes_answers(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(reader.owes_answers());
    // As a shell's line editor would take it: raw, where a partial line counts too.
    termios raw{};
    ::tcgetattr(slave, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(slave, TCSANOW, &raw);
    ::ioctl(slave, FIONREAD, &d.left_for_shell);
    reader.stop();
    d.after_end = reader.all().size() - d.at_end;
  }
  ::close(slave);
  ::close(master);
  return d;
}

TEST(SlowLinkDrain, TheLastByteReachesTheTerminalWithinHalfASecondOfTheEnd) {
  constexpr std::size_t half_second = 4096 / 2;
  for (const GraphicsMode mode : {GraphicsMode::text, GraphicsMode::kitty, GraphicsMode::sixel}) {
    SCOPED_TRACE(graphics_mode_name(mode));
    const Drain paced = title_then_end(mode, true);
    std::printf("%-5s at 4 KB/s: %zu bytes taken by the end, %zu after it (%.2f s)\n", graphics_mode_name(mode),
                paced.at_end, paced.after_end, paced.after_end / 4096.0);
    EXPECT_LE(paced.after_end, half_second);
    EXPECT_GT(paced.at_end, 0u);
  }
  // The same terminal without the answers: only the writes' back-pressure, a pty buffer behind.
  const Drain unpaced = title_then_end(GraphicsMode::text, false);
  std::printf("text  at 4 KB/s without answers: %zu bytes after the end (%.2f s)\n", unpaced.after_end,
              unpaced.after_end / 4096.0);
}

// Answers still on their way when the program ends are read away before the terminal is given
// back: none is left in its input for the shell, where a line editor would type their "n"s.
TEST(SlowLinkDrain, AnswersOnTheirWayAtTheEndAreNotLeftForTheShell) {
  const Drain d = title_then_end(GraphicsMode::text, true, 0, 150);
  EXPECT_GT(d.at_end, 0u);
  EXPECT_EQ(d.left_for_shell, 0);
}

// The same for the start-up question's answers: a program that ends before they have come (here
// at once, the answers 200 ms late) reads them away before it gives the terminal back.
TEST(SlowLinkDrain, AStartUpAnswerOnItsWayAtTheEndIsNotLeftForTheShell) {
  const test::ScopedEnv term("TERM", "xterm-256color"), tmux("TMUX", nullptr), colorterm("COLORTERM", nullptr),
      setting("BROLIK_TRUECOLOR", nullptr), windows("WT_SESSION", nullptr);
  int master = -1, slave = -1;
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
  int left_for_shell = -1;
  {
    test::PtyReader reader(master, 0, true, 0, test::recorded_terminals()[0].reply, 200);
    {
      TerminalHost host(startup_setup(GraphicsRequest::automatic, slave, slave), slave, slave);
      host.finish();
    }
    for (int i = 0; i < 500 && reader.startup_answered_at() == std::string::npos; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_NE(reader.startup_answered_at(), std::string::npos) << "the question was never asked";
    termios raw{};
    ::tcgetattr(slave, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(slave, TCSANOW, &raw);
    ::ioctl(slave, FIONREAD, &left_for_shell);
  }
  ::close(slave);
  ::close(master);
  EXPECT_EQ(left_for_shell, 0);
}

}  // namespace
