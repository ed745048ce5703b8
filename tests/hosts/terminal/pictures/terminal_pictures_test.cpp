// The terminal's raster mode end to end in real terminals under an X server of the test's own
// (Xvfb): kitty on software GL (graphics protocol) and xterm as a VT340 (sixel), each started by
// the test and ended by its process id, running the viewer (or the kit demo) as a person would,
// with --graphics=kitty or sixel (what auto would take there, but auto hangs on the terminal's
// answer within the start-up question's 60 ms, which a loaded machine may miss; the answers are
// tested as recorded, beside the decoder). At each step the terminal's window, as
// xwd reads it, must hold the VGA raster of the same state on the headless machine, enlarged to
// the scale the window is sized for (1x, 2x, 3x) and centred in it: kitty with no pixel
// differing, xterm within 1 level a channel (sixel colours are whole percents). The window at 1x
// is also resized to the 2x size and back, and must show the picture at each scale whole.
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

// Where the picture was found in the window, its top left corner.
struct Place {
  int x = -1, y = -1;
};

// Where in `got` the picture `want` enlarged `scale` times lies, and how many of its pixels in
// `areas` are more than `tolerance` off a channel there; -1 when it is nowhere. The place is
// found by the row of the areas with the most colour changes, as a row of `got`.
long differing(const machine::Image& got, const machine::Image& want, int scale, int tolerance,
               const std::vector<Area>& areas, Place& place) {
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
      if (best < 0 || wrong < best) {
        best = wrong;
        place = {ox, oy};
      }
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
  int scale;      // the window sized for the picture at this scale
};

void PrintTo(const Terminal& t, std::ostream* os) { *os << t.name << " at " << t.scale << "x"; }

bool is_kitty(const Terminal& t) { return std::string(t.name) == "kitty"; }

// The cells of the terminals' fonts here, in pixels: kitty's default, xterm's "fixed".
int cell_width(const Terminal& t) { return is_kitty(t) ? 9 : 6; }
int cell_height(const Terminal& t) { return is_kitty(t) ? 18 : 13; }
// xterm's border around its cells, a side.
int border(const Terminal& t) { return is_kitty(t) ? 0 : 2; }

// The window's size for the 720x400 picture at `scale` and a few cells more (short of the next
// scale); for sixel a row more, which the picture keeps off.
struct WindowSize {
  int width, height;
};
WindowSize window_for(const Terminal& t, int scale) {
  switch (scale) {
    case 1: return is_kitty(t) ? WindowSize{1100, 700} : WindowSize{784, 472};      // xterm: 130x36 cells
    case 2: return is_kitty(t) ? WindowSize{1560, 900} : WindowSize{1564, 901};     // 260x69
    default: return is_kitty(t) ? WindowSize{2300, 1320} : WindowSize{2200, 1252};  // 366x96
  }
}

// What the viewer's text screens are, whole.
const std::vector<Area> whole_text{{0, 0, 720, 400}};

class TerminalPictureTest : public ::testing::TestWithParam<Terminal> {
 protected:
  void SetUp() override {
    std::string missing = test::XDisplay::missing_tools();
    if (::access(GetParam().executable, X_OK) != 0)
      missing += std::string(missing.empty() ? "" : ", ") + GetParam().name;
    if (!missing.empty())
      GTEST_SKIP() << "not found: " << missing << " (apt-get install xvfb xdotool x11-apps kitty xterm)";
    // The headless runs read the issue from the current folder, as ctest sets it.
    for (const char* file : {"brl1.dat", "brolik.fnt", "brolik7.gfx"})
      if (!std::filesystem::is_regular_file(std::filesystem::path(ISSUE_DIR) / file))
        GTEST_FAIL() << "no issue at " << ISSUE_DIR << " (" << file << " missing: build the dev preset first)";
    previous_folder = std::filesystem::current_path();
    std::filesystem::current_path(ISSUE_DIR);
    display.emplace(2400, 1400);  // room for the window at 3x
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
    const Terminal& t = GetParam();
    const WindowSize size = window_for(t, t.scale);
    std::vector<std::string> argv;
    std::vector<std::string> env{display->env()};
    if (is_kitty(t)) {
      // No configuration of the machine's; the window sized in pixels.
      const std::string options[] = {"placement_strategy=top-left", "remember_window_size=no",
                                     "initial_window_width=" + std::to_string(size.width),
                                     "initial_window_height=" + std::to_string(size.height)};
      argv = {KITTY_EXECUTABLE, "--config", "NONE"};
      for (const std::string& option : options) argv.insert(argv.end(), {"-o", option});
      argv.insert(argv.end(), {program, "--graphics=kitty"});
      env.push_back("LIBGL_ALWAYS_SOFTWARE=1");  // kitty needs OpenGL 3.3: the software renderer has it
      env.push_back("KITTY_CONFIG_DIRECTORY=" + (dir.path() / "kitty").string());
    } else {
      // Sized in cells of 6x13 pixels inside its border. Sixel scrolling off in the settings,
      // as people set it, which the program turns back on for itself.
      const std::string cells = std::to_string((size.width - 2 * border(t)) / cell_width(t)) + "x" +
                                std::to_string((size.height - 2 * border(t)) / cell_height(t));
      argv = {XTERM_EXECUTABLE, "-ti", "vt340", "-geometry", cells, "-xrm", "XTerm*sixelScrolling: false"};
      argv.insert(argv.end(), {"-e", program, "--graphics=sixel"});
    }
    terminal.emplace(
        argv, test::ChildOptions{env, ISSUE_DIR, (dir.path() / "out").string(), (dir.path() / "err").string(), -1});
    const std::optional<std::string> w = display->window_of(terminal->pid(), left());
    ASSERT_TRUE(w) << "no window: " << read_file(dir.path() / "err");
    window = *w;
    ASSERT_TRUE(display->focus(window)) << "the window never had the keyboard focus";
  }

  void keys(const std::vector<std::string>& names) { display->keys(names); }

  // Resizes the window to the size for the picture at `scale`, and waits until it has it.
  void resize_for(int scale) {
    const WindowSize size = window_for(GetParam(), scale);
    const std::string want = std::to_string(size.width) + "x" + std::to_string(size.height);
    display->xdotool({"windowsize", window, std::to_string(size.width), std::to_string(size.height)});
    ASSERT_TRUE(test::poll_until(
        [&] {
          return display->xdotool({"getwindowgeometry", window}).find(want) != std::string::npos;
        },
        left(), 20ms))
        << "the window never took the size " << want;
  }

  // Waits until the window shows one of `wants` (in `areas`), enlarged `scale` times (that of
  // the window's size when 0), whole and centred.
  void expect_shows(const std::vector<machine::Image>& wants, const char* what, const std::vector<Area>& areas,
                    int scale = 0) {
    ASSERT_GT(wants.front().width, 0) << what << ": no headless picture";
    if (scale == 0) scale = GetParam().scale;
    long last = 0;
    Place place;
    machine::Image got;
    const bool same = test::poll_until(
        [&] {
          got = display->picture(window);
          for (const machine::Image& want : wants) {
            last = differing(got, want, scale, GetParam().tolerance, areas, place);
            if (last == 0) return true;
          }
          return false;
        },
        left(), 50ms);
    if (same) {
      // Centred: within a cell's rounding (and for sixel the free row below it) and the border.
      const Terminal& t = GetParam();
      const int left_margin = place.x, right_margin = got.width - place.x - wants.front().width * scale;
      const int top_margin = place.y, bottom_margin = got.height - place.y - wants.front().height * scale;
      EXPECT_LE(std::abs(left_margin - right_margin), 2 * cell_width(t) + 2 * border(t))
          << what << ": " << left_margin << " px left of the picture, " << right_margin << " right";
      EXPECT_LE(std::abs(top_margin - bottom_margin), 3 * cell_height(t) + 2 * border(t))
          << what << ": " << top_margin << " px above the picture, " << bottom_margin << " below";
      return;
    }
    const std::string stem =
        (folder_for_pictures() / (std::string(GetParam().name) + "-" + std::to_string(scale) + "x-" + what + "-"))
            .string();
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
  expect_shows({raster_after(run_viewer, "wait 2500 snap Space")}, "title",
               {{0, 0, 720, 13 * 16}, {0, 14 * 16, 720, 400}});
  keys({"space"});
  const machine::Image menu = raster_after(run_viewer, "Space");
  expect_shows({menu}, "menu", whole_text);
  if (GetParam().scale == 1) {
    // Across scales and back: drawn whole each time, nothing of the scale before left.
    resize_for(2);
    expect_shows({menu}, "menu-resized-to-2x", whole_text, 2);
    resize_for(1);
    expect_shows({menu}, "menu-resized-back", whole_text, 1);
  }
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

// The kit demo's picture in mode 0x13 and its pick list, in the window at 1x.
class TerminalKitDemoTest : public TerminalPictureTest {};

TEST_P(TerminalKitDemoTest, TheKitDemosPictureInMode13) {
  start(KIT_DEMO_EXECUTABLE);
  expect_shows({raster_after(run_kit_demo, "")}, "pick-list", whole_text);
  keys({"End"});
  expect_shows({raster_after(run_kit_demo, "End")}, "pick-list-at-the-picture", whole_text);
  keys({"Return"});
  // The picture at rest after its fade in: 320x200, at the largest whole scale of the window.
  // (Snapped there, and left with a key: a run stopped inside the picture would leave it unfreed.)
  const machine::Image picture = raster_after(run_kit_demo, "End Enter wait 3000 snap Space");
  ASSERT_EQ(picture.width, 320);
  const int scale = is_kitty(GetParam()) ? 3 : 2;
  expect_shows({picture}, "picture", {{0, 0, 320, 200}}, scale);
  keys({"space"});
  expect_shows({raster_after(run_kit_demo, "End Enter Space")}, "pick-list-after-the-picture", whole_text);
}

std::string test_name(const ::testing::TestParamInfo<Terminal>& p) {
  return std::string(p.param.name) + "_" + std::to_string(p.param.scale) + "x";
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, TerminalPictureTest,
    ::testing::Values(Terminal{"kitty", KITTY_EXECUTABLE, 0, 1}, Terminal{"kitty", KITTY_EXECUTABLE, 0, 2},
                      Terminal{"kitty", KITTY_EXECUTABLE, 0, 3}, Terminal{"xterm", XTERM_EXECUTABLE, 1, 1},
                      Terminal{"xterm", XTERM_EXECUTABLE, 1, 2}, Terminal{"xterm", XTERM_EXECUTABLE, 1, 3}),
    test_name);
INSTANTIATE_TEST_SUITE_P(Terminals, TerminalKitDemoTest,
                         ::testing::Values(Terminal{"kitty", KITTY_EXECUTABLE, 0, 1},
                                           Terminal{"xterm", XTERM_EXECUTABLE, 1, 1}),
                         test_name);

}  // namespace
