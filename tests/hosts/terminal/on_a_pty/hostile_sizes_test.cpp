// The viewer drawing pictures (--graphics=kitty) on a pseudo-terminal that tells pixel sizes no
// screen has: a cell of 1000x2000 or of 99999999 pixels in its answer to CSI 16 t, or a window of
// 65535x65535 pixels set while it runs. The size is not believed, the picture is drawn on at 1x,
// the viewer's memory stays that of a small picture, and a key typed then still reaches it: Ctrl-C
// ends it at the title, as DOS's break did. Times on the steady clock, the viewer's own.
#include <gtest/gtest.h>
#include <sys/ioctl.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <thread>

#include "tests/hosts/terminal/on_a_pty/pty_child.h"
#include "tests/support/poll_until.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace std::chrono;

// The most memory the process has held, in kB (VmHWM); -1 where it cannot be read.
long peak_kb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

int count(const std::string& s, const std::string& what) {
  int n = 0;
  for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
  return n;
}

// Far below what a band of the picture at the scales these sizes would give took (gigabytes).
constexpr long memory_bound_kb = 256 * 1024;

TEST(ViewerOnAPty, PixelSizesNoScreenHasCostNothingAndKeysStillReachIt) {
  struct Case {
    const char* what;
    std::string cell_size_answer;
    bool resized;  // the window set to 65535x65535 pixels once the title shows
  };
  const Case cases[] = {
      {"a cell of 1000x2000 pixels told", "\x1b[6;2000;1000t", false},
      {"a cell of 99999999 pixels told", "\x1b[6;99999999;99999999t", false},
      {"a window of 65535x65535 pixels", "", true},
  };
  const std::string clear = "\x1b_Ga=d,d=A";  // a full redraw begins with it
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    const std::string err = dir.file("stderr");
    test::TerminalAnswers answers;
    answers.cell_size = c.cell_size_answer;
    const auto started = test::start_paced(
        {VIEWER_EXECUTABLE, "--graphics=kitty", ISSUE_DIR},
        {"TERM=xterm-256color", "COLORTERM", "BROLIK_TRUECOLOR", "BROLIK_GRAPHICS", "TMUX"}, err, 20, answers);
    ASSERT_TRUE(started) << "the viewer asked no status requests, or too few: " << test::file_text(err);
    test::PtyChild& viewer = *started;
    if (c.resized) {
      // First a window of real pixels, then the hostile one: each a new size, drawn anew.
      for (const unsigned short px : {720, 65535}) {
        const int before = count(viewer.all(), clear);
        winsize ws{};
        ws.ws_row = 25;
        ws.ws_col = 80;
        ws.ws_xpixel = px;
        ws.ws_ypixel = px == 720 ? 400 : px;
        ASSERT_EQ(::ioctl(viewer.master(), TIOCSWINSZ, &ws), 0);  // the kernel sends SIGWINCH
        EXPECT_TRUE(
            test::poll_until([&] { return count(viewer.all(), clear) > before; }, seconds(30), milliseconds(20)))
            << "no redraw for " << ws.ws_xpixel << "x" << ws.ws_ypixel << " pixels";
      }
    }
    const long peak = peak_kb(viewer.pid());
    ASSERT_TRUE(viewer.running()) << "the viewer ended before Ctrl-C: " << test::file_text(err);
    EXPECT_GT(peak, 0);
    EXPECT_LT(peak, memory_bound_kb) << "kB at most";
    // The master does not block: a full input queue is waited out, a viewer gone is said.
    bool typed = false;
    int write_errno = 0;
    for (const auto until = steady_clock::now() + seconds(10); !typed && steady_clock::now() < until;) {
      typed = ::write(viewer.master(), "\x03", 1) == 1;
      if (typed) break;
      write_errno = errno;
      if (write_errno != EAGAIN && write_errno != EINTR) break;
      std::this_thread::sleep_for(milliseconds(10));
    }
    ASSERT_TRUE(typed) << "the Ctrl-C could not be typed: " << std::strerror(write_errno)
                       << "; the viewer said: " << test::file_text(err);
    EXPECT_TRUE(viewer.wait_exit(seconds(30))) << "Ctrl-C did not end it";
  }
}

}  // namespace
