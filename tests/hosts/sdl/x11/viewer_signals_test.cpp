// viewer-sdl ended by a signal under a real X server of the test's own (Xvfb): each of SIGINT,
// SIGTERM, SIGHUP and SIGQUIT closes the window and ends the process by that signal, with nothing
// on standard error, as the terminal viewer ends after giving its terminal back; not status 0 as
// if the window had been closed, nor killed on the spot.
//
// Skipped, with the reason, where Xvfb, xdotool or xwd is missing.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "tests/hosts/sdl/x11/child_process.h"
#include "tests/hosts/sdl/x11/x_display.h"
#include "tests/support/poll_until.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace std::chrono_literals;

constexpr auto bound = 60s;  // for any one condition, on a loaded machine

std::string read_file(const std::filesystem::path& p) { return test::file_text(p); }

TEST(ViewerWindowSignals, EachEndingSignalClosesTheWindowAndEndsTheViewerByIt) {
  const std::string missing = test::XDisplay::missing_tools();
  if (!missing.empty()) GTEST_SKIP() << "not found: " << missing << " (apt-get install xvfb xdotool x11-apps)";
  test::XDisplay display(1280, 800);
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(::strsignal(sig));
    test::TempDir dir;
    // A core file of the SIGQUIT would be the default action's, not the viewer's doing.
    test::ChildProcess viewer({"/bin/sh", "-c", "ulimit -c 0; exec \"$0\"", VIEWER_SDL},
                              test::ChildOptions{{display.env(), "SDL_AUDIODRIVER=dummy"},
                                                 ISSUE_DIR,
                                                 (dir.path() / "out").string(),
                                                 (dir.path() / "err").string(),
                                                 -1});
    // Once the window is mapped the viewer is in its loop.
    ASSERT_TRUE(display.window_of(viewer.pid(), bound)) << "no window: " << read_file(dir.path() / "err");
    ASSERT_EQ(::kill(viewer.pid(), sig), 0);
    const std::optional<int> status = viewer.wait_exit(bound);
    ASSERT_TRUE(status) << "the viewer is still running";
    EXPECT_EQ(*status, 128 + sig) << read_file(dir.path() / "err");
    EXPECT_EQ(read_file(dir.path() / "err"), "");
  }
}

}  // namespace
