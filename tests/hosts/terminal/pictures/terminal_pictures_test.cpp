// The terminal's raster mode end to end in real terminals under an X server of the test's own
// (Xvfb): kitty on software GL (graphics protocol) and xterm as a VT340 (sixel), each started by
// the test and ended by its process id, running the viewer (or the kit demo) as a person would,
// with --graphics=kitty or sixel (what auto would take there, but auto hangs on the terminal's
// answer within the start-up question's 60 ms, which a loaded machine may miss; the answers are
// tested as recorded, beside the decoder). At each step the terminal's window, as
// xwd reads it, must hold the VGA raster of the same state on the headless machine: kitty with no
// pixel differing, xterm within 1 level a channel (sixel colours are whole percents).
//
// Every wait polls its condition within a generous bound, and a test's waits together within a
// budget well inside ctest's TIMEOUT, so that the test ends itself; nothing sleeps for a fixed
// time. Its files go to a scratch folder of its own, and whatever way it ends (killed by ctest's
// timeout too) the X server, the terminal and the program in it end with it and the folder goes.
// Run directly it works from the issue folder as ctest does. Skipped, with the reason, where a
// tool is missing.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "formats/png.h"
#include "hosts/headless/headless.h"
#include "kit_demo/kit_demo.h"
#include "machine/machine.h"
#include "machine/pc.h"
#include "machine/raster.h"
#include "machine/session.h"
#include "tests/hosts/sdl/x11/child_process.h"
#include "tests/hosts/sdl/x11/x_display.h"
#include "tests/support/poll_until.h"
#include "tests/support/raster_after.h"
#include "tests/support/temp_dir.h"
#include "viewer/viewer.h"

namespace {

using namespace std::chrono_literals;

constexpr auto bound = 90s;    // for any one condition, on a loaded machine with software GL
constexpr auto budget = 300s;  // for all the waits of one test together (ctest's TIMEOUT is 600 s)

using test::raster_after;

// A rectangle of the VGA picture, in pixels of the picture: [x0, x1) x [y0, y1).
struct Area {
  int x0, y0, x1, y1;
};

int channel_off(std::uint32_t a, std::uint32_t b) {
  int worst = 0;
  for (int shift : {16, 8, 0}) {
    const int d = std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF));
    worst = std::max(worst, d);
  }
  return worst;
}

// Where in `got` the picture `want` enlarged `scale` times lies, and how many of its pixels in
// `areas` are more than `tolerance` off a channel there; -1 when it is nowhere. The place is
// found by the row of the areas with the most colour changes, as a row of `got`.
long differing(const machine::Image& got, const machine::Image& want, int scale, int tolerance,
               const std::vector<Area>& areas) {
  if (want.width == 0 || got.width < want.width * scale || got.height < want.height * scale) return -1;
  int key_row = -1, most = -1;
  for (const Area& a : areas)
    for (int y = a.y0; y < a.y1; ++y) {
      int changes = 0;
      for (int x = a.x0 + 1; x < a.x1; ++x) changes += channel_off(want.rgb(x, y), want.rgb(x - 1, y)) > 8;
      if (changes > most) {
        most = changes;
        key_row = y;
      }
    }
  const Area* key_area = nullptr;
  for (const Area& a : areas)
    if (key_row >= a.y0 && key_row < a.y1) key_area = &a;
  if (!key_area) return -1;
  long best = -1;
  for (int oy = 0; oy + want.height * scale <= got.height; ++oy)
    for (int ox = 0; ox + want.width * scale <= got.width; ++ox) {
      bool row_fits = true;
      for (int x = key_area->x0 * scale; x < key_area->x1 * scale && row_fits; ++x)
        row_fits = channel_off(got.rgb(ox + x, oy + key_row * scale), want.rgb(x / scale, key_row)) <= tolerance;
      if (!row_fits) continue;
      long wrong = 0;
      for (const Area& a : areas)
        for (int y = a.y0 * scale; y < a.y1 * scale; ++y)
          for (int x = a.x0 * scale; x < a.x1 * scale; ++x)
            wrong += channel_off(got.rgb(ox + x, oy + y), want.rgb(x / scale, y / scale)) > tolerance;
      if (best < 0 || wrong < best) best = wrong;
      if (best == 0) return 0;
    }
  return best;
}

std::string read_file(const std::filesystem::path& p) { return test::file_text(p); }

// The test's scratch folder (the terminal's output and errors, kitty's configuration folder),
// removed however the test ends: by its own end, and where the test is killed outright (as
// ctest's timeout does), by a shell started beside it that waits on a pipe only the test holds
// (the kernel closes it as the test goes) and then removes the folder. The shell ignores the
// SIGTERM every child of the test gets as the test goes.
class ScratchFolder {
 public:
  ScratchFolder() {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("no pipe for the scratch folder");
    ::fcntl(fds[1], F_SETFD, FD_CLOEXEC);
    held_ = fds[1];
    remover_.emplace(
        std::vector<std::string>{"/bin/sh", "-c", "trap '' TERM; cat <&\"$1\" >/dev/null; rm -rf -- \"$0\"",
                                 folder_.path().string(), std::to_string(fds[0])},
        test::ChildOptions{{}, "", "", "", fds[0]});
    ::close(fds[0]);
  }
  ~ScratchFolder() {
    ::close(held_);  // the shell removes the folder and ends
    remover_->wait_exit(10s);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return folder_.path(); }

 private:
  test::TempDir folder_;
  int held_ = -1;
  std::optional<test::ChildProcess> remover_;
};

// Where a failed comparison leaves its pictures for a person: a folder of its own, made then.
std::filesystem::path folder_for_pictures() {
  std::string pattern = (std::filesystem::temp_directory_path() / "brolik-pictures-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder for the pictures");
  return pattern;
}

struct Terminal {
  const char* name;
  const char* executable;
  int tolerance;  // levels a channel may be off
};

void PrintTo(const Terminal& t, std::ostream* os) { *os << t.name; }

// What the viewer's text screens are, whole.
const std::vector<Area> whole_text{{0, 0, 720, 400}};

class TerminalPictureTest : public ::testing::TestWithParam<Terminal> {
 protected:
  void SetUp() override {
    std::string missing = test::XDisplay::missing_tools();
    if (::access(GetParam().executable, X_OK) != 0) missing += std::string(missing.empty() ? "" : ", ") + GetParam().name;
    if (!missing.empty())
      GTEST_SKIP() << "not found: " << missing << " (apt-get install xvfb xdotool x11-apps kitty xterm)";
    // The headless runs read the issue from the current folder, as ctest sets it.
    for (const char* file : {"brl1.dat", "brolik.fnt", "brolik7.gfx"})
      if (!std::filesystem::is_regular_file(std::filesystem::path(ISSUE_DIR) / file))
        GTEST_FAIL() << "no issue at " << ISSUE_DIR << " (" << file << " missing: build the dev preset first)";
    previous_folder = std::filesystem::current_path();
    std::filesystem::current_path(ISSUE_DIR);
    display.emplace(1280, 800);
  }

  void TearDown() override {
    if (!previous_folder.empty()) std::filesystem::current_path(previous_folder);
  }

  // What is left of this test's budget for one more wait, at most the bound of one.
  std::chrono::milliseconds left() const {
    const auto rest =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return std::clamp<std::chrono::milliseconds>(rest, 0ms, bound);
  }

  // Starts the terminal on the test's display, running `program` in the issue folder, drawing by
  // the terminal's own protocol.
  void start(const char* program) {
    const std::string name = GetParam().name;
    std::vector<std::string> argv;
    std::vector<std::string> env{display->env()};
    if (name == "kitty") {
      // No configuration of the machine's; a window of 1100x700 (the picture at 1x).
      argv = {KITTY_EXECUTABLE, "--config", "NONE", "-o", "placement_strategy=top-left", "-o",
              "remember_window_size=no", "-o", "initial_window_width=1100", "-o", "initial_window_height=700",
              program, "--graphics=kitty"};
      env.push_back("LIBGL_ALWAYS_SOFTWARE=1");  // kitty needs OpenGL 3.3: the software renderer has it
      env.push_back("KITTY_CONFIG_DIRECTORY=" + (dir.path() / "kitty").string());
    } else {
      // 130x36 cells of 6x13 pixels: room for 720x400 and the row below it. Sixel scrolling
      // off in the settings, as people set it, which the program turns back on for itself.
      argv = {XTERM_EXECUTABLE, "-ti", "vt340", "-geometry", "130x36", "-xrm", "XTerm*sixelScrolling: false",
              "-e", program, "--graphics=sixel"};
    }
    terminal.emplace(argv, test::ChildOptions{env, ISSUE_DIR, (dir.path() / "out").string(),
                                              (dir.path() / "err").string(), -1});
    const std::optional<std::string> w = display->window_of(terminal->pid(), left());
    ASSERT_TRUE(w) << "no window: " << read_file(dir.path() / "err");
    window = *w;
    ASSERT_TRUE(display->focus(window)) << "the window never had the keyboard focus";
  }

  void keys(const std::vector<std::string>& names) { display->keys(names); }

  // Waits until the window shows one of `wants` (in `areas`), enlarged `scale` times.
  void expect_shows(const std::vector<machine::Image>& wants, const char* what, const std::vector<Area>& areas,
                    int scale = 1) {
    ASSERT_GT(wants.front().width, 0) << what << ": no headless picture";
    long last = 0;
    machine::Image got;
    const bool same = test::poll_until(
        [&] {
          got = display->picture(window);
          for (const machine::Image& want : wants) {
            last = differing(got, want, scale, GetParam().tolerance, areas);
            if (last == 0) return true;
          }
          return false;
        },
        left(), 50ms);
    if (same) return;
    const std::string stem = (folder_for_pictures() / (std::string(GetParam().name) + "-" + what + "-")).string();
    tools::write_png(stem + "window.png", got.width, got.height, got.rgba);
    tools::write_png(stem + "raster.png", wants.front().width, wants.front().height, wants.front().rgba);
    ADD_FAILURE() << what << ": " << last << " pixels differ from the raster (-1: not found); see " << stem
                  << "window.png and raster.png; the terminal said: " << read_file(dir.path() / "err");
  }

  const std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::now() + budget;
  std::filesystem::path previous_folder;
  ScratchFolder dir;
  std::optional<test::XDisplay> display;
  std::optional<test::ChildProcess> terminal;
  std::string window;
};

TEST_P(TerminalPictureTest, TheMagazineShowsTheVgasOwnPicture) {
  start(VIEWER_EXECUTABLE);
  // The title at rest, but for the pulsing prompt on row 13.
  expect_shows({raster_after(run_viewer, "wait 2500 snap Space")}, "title", {{0, 0, 720, 13 * 16}, {0, 14 * 16, 720, 400}});
  keys({"space"});
  expect_shows({raster_after(run_viewer, "Space")}, "menu", whole_text);
  keys({"Return"});
  expect_shows({raster_after(run_viewer, "Space Enter")}, "article", whole_text);
  keys({"Down"});
  expect_shows({raster_after(run_viewer, "Space Enter Down")}, "article-scrolled", whole_text);
  keys({"Escape"});
  expect_shows({raster_after(run_viewer, "Space Enter Down Esc")}, "menu-again", whole_text);
  keys({"F5"});
  // KWADRO's frames and counters, outside the well and the next piece (random).
  expect_shows({raster_after(run_viewer, "Space Enter Down Esc F5 wait 3000 snap Enter Esc \"t\"")}, "kwadro",
               {{50 * 9, 2 * 16, 80 * 9, 21 * 16}});
}

TEST_P(TerminalPictureTest, TheKitDemosPictureInMode13) {
  start(KIT_DEMO_EXECUTABLE);
  expect_shows({raster_after(run_kit_demo, "")}, "pick-list", whole_text);
  keys({"End"});
  expect_shows({raster_after(run_kit_demo, "End")}, "pick-list-at-the-picture", whole_text);
  keys({"Return"});
  // The picture at rest after its fade in: 320x200, at the largest whole scale of the window.
  // (Snapped there, and left with a key: a run stopped inside the picture would leave it unfreed.)
  const machine::Image picture = raster_after(run_kit_demo, "End Enter wait 3000 snap Space");
  ASSERT_EQ(picture.width, 320);
  const int scale = std::string(GetParam().name) == "kitty" ? 3 : 2;
  expect_shows({picture}, "picture", {{0, 0, 320, 200}}, scale);
  keys({"space"});
  expect_shows({raster_after(run_kit_demo, "End Enter Space")}, "pick-list-after-the-picture", whole_text);
}

INSTANTIATE_TEST_SUITE_P(Terminals, TerminalPictureTest,
                         ::testing::Values(Terminal{"kitty", KITTY_EXECUTABLE, 0}, Terminal{"xterm", XTERM_EXECUTABLE, 1}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
