// The terminal taken and given back, on a pseudo-terminal of the test's own whose master side
// plays the terminal.
#include "hosts/terminal/tty.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace {

using namespace std::chrono;
using hosts::terminal::TerminalSession;

// The master side: reads everything, and once the terminal is given back (the main screen asked
// for) waits `late`, then answers `answers` status requests at once, as a far terminal's
// answers come.
class LateTerminal {
 public:
  LateTerminal(int master, int answers, milliseconds late) : master_(master) {
    thread_ = std::thread([this, answers, late] {
      std::string got;
      bool answered = false;
      while (!stop_) {
        pollfd pfd{master_, POLLIN, 0};
        if (::poll(&pfd, 1, 10) > 0) {
          char buf[4096];
          const ssize_t n = ::read(master_, buf, sizeof buf);
          if (n > 0) got.append(buf, static_cast<std::size_t>(n));
        }
        if (!answered && got.find("\x1b[?1049l") != std::string::npos) {
          answered = true;
          std::this_thread::sleep_for(late);
          std::string all;
          for (int i = 0; i < answers; ++i) all += "\x1b[0n";
          const auto at = steady_clock::now();
          if (::write(master_, all.data(), all.size()) == static_cast<ssize_t>(all.size())) {
            std::lock_guard<std::mutex> lock(mutex_);
            answered_at_ = at;
          }
        }
      }
    });
  }
  ~LateTerminal() {
    stop_ = true;
    thread_.join();
  }
  LateTerminal(const LateTerminal&) = delete;
  LateTerminal& operator=(const LateTerminal&) = delete;

  // When the answers went; none while they have not.
  std::optional<steady_clock::time_point> answered_at() {
    std::lock_guard<std::mutex> lock(mutex_);
    return answered_at_;
  }

 private:
  int master_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::optional<steady_clock::time_point> answered_at_;
  std::thread thread_;
};

// Answers owed at the end are read away before the terminal is given back, for at most half a
// second; answers that come 150 ms late end the wait when they come, not at the half second.
// (Real time here, as the restore waits in real time: bounds wide enough for a loaded machine,
// and the answers' own moment taken from the terminal's side.)
TEST(TerminalSession, AnswersLateAtTheEndAreReadAwayInAboutTheirTime) {
  int master = -1, slave = -1;
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  {
    TerminalSession session(slave, slave);
    session.set_unanswered(3);
    LateTerminal terminal(master, 3, milliseconds(150));
    const auto start = steady_clock::now();
    session.restore();
    const auto end = steady_clock::now();
    const std::optional<steady_clock::time_point> answered = terminal.answered_at();
    ASSERT_TRUE(answered) << "the restore ended before the terminal answered";
    EXPECT_GE(end, *answered) << "the restore did not wait for the answers";
    // Measured from the answers' own moment, so that a late start of the answering thread on a
    // loaded machine does not count against the restore.
    EXPECT_LT(duration_cast<milliseconds>(end - *answered).count(), 250)
        << "the restore waited on after the answers had come (" << duration_cast<milliseconds>(end - start).count()
        << " ms in all)";
    // Nothing of them is left for the shell: raw, where a partial line counts too.
    termios raw{};
    ::tcgetattr(slave, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(slave, TCSANOW, &raw);
    int left = -1;
    ::ioctl(slave, FIONREAD, &left);
    EXPECT_EQ(left, 0);
  }
  ::close(slave);
  ::close(master);
}

}  // namespace
