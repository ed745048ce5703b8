// The viewer on a pseudo-terminal that answers its questions, then stops answering while the
// title's prompt pulses: once the hang limit (BROLIK_HANG_SECONDS, 2 s here) has passed since the
// last answer the viewer ends as a hang-up ends it, with the terminal's modes given back and one
// line on standard error, whether the terminal still reads (a link whose answers are lost) or
// takes nothing more (a client stopped by SIGSTOP). Times on the steady clock, the viewer's own.
#include <gtest/gtest.h>
#include <termios.h>

#include "tests/hosts/terminal/on_a_pty/pty_child.h"
#include "tests/support/poll_until.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace std::chrono;

constexpr int hang_seconds = 2;

TEST(ViewerOnAPty, ATerminalThatStopsAnsweringEndsItAsAHangUp) {
  for (const bool frozen : {false, true}) {
    SCOPED_TRACE(frozen ? "the terminal takes nothing more" : "the terminal reads but answers nothing");
    test::TempDir dir;
    const std::string err = dir.file("stderr");
    // The title's frames, each part answered: the viewer paces its output by the answers.
    const auto started =
        test::start_paced({VIEWER_EXECUTABLE, ISSUE_DIR},
                          {"TERM=xterm-256color", "BROLIK_HANG_SECONDS=" + std::to_string(hang_seconds), "COLORTERM",
                           "BROLIK_TRUECOLOR", "BROLIK_GRAPHICS=text", "TMUX"},
                          err);
    ASSERT_TRUE(started) << "the viewer asked no status requests: " << test::file_text(err);
    test::PtyChild& viewer = *started;
    const std::size_t shown = viewer.all().size();
    const auto last_answer = viewer.stop_answering(frozen);

    // A terminal that owes nothing yet is not judged: the viewer is still there at half the limit.
    std::this_thread::sleep_until(last_answer + milliseconds(hang_seconds * 500));
    EXPECT_TRUE(viewer.running()) << "ended long before the hang limit";
    const std::optional<int> status = viewer.wait_exit(seconds(hang_seconds + 30));
    const auto ended = steady_clock::now();
    ASSERT_TRUE(status) << "still running " << hang_seconds + 30 << " s after the terminal's last answer";
    EXPECT_GE(ended - last_answer, milliseconds(hang_seconds * 1000 - 50)) << "ended before the hang limit";
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGHUP) << "wait status " << *status;

    const std::string line = test::file_text(err);
    EXPECT_NE(line.find("terminal nie odpowiada od 2 s"), std::string::npos) << line;
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
    // The modes are given back even to a terminal that takes nothing: the line discipline's own.
    termios modes{};
    ASSERT_EQ(::tcgetattr(viewer.master(), &modes), 0);
    EXPECT_TRUE(modes.c_lflag & ICANON);
    EXPECT_TRUE(modes.c_lflag & ECHO);
    if (!frozen) {
      // A terminal that still reads is given back its main screen, after the pulse it was shown.
      EXPECT_TRUE(test::poll_until([&] { return viewer.all().find("\x1b[?1049l", shown) != std::string::npos; },
                                   seconds(10), milliseconds(20)));
    }
  }
}

}  // namespace
