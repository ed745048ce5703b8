// viewer-sdl end to end under a real X server of the test's own (Xvfb): the window opens, keys
// typed with xdotool (single keys during the title's pulse and KWADRO's falling pieces, bursts of
// 50 with no delay) all arrive, the window shows exactly the VGA raster of the same state on the
// headless machine, scaled (and letterboxed when resized), and Esc with TAK ends the program.
//
// Every wait polls its condition within a generous bound; nothing sleeps for a fixed time.
// Skipped, with the reason, where Xvfb, xdotool or xwd is missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "formats/png.h"
#include "hosts/headless/headless.h"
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

constexpr auto bound = 60s;  // for any one condition, on a loaded machine

machine::Image raster_after(const std::string& script) { return test::raster_after(run_viewer, script); }

// How many pixels of the window's picture `got` differ from `want` scaled by `scale` and
// centred, with black round it (only the text cells in columns c0..c1, rows r0..r1 when cells
// are given); -1 when the window does not hold `want` at that scale.
struct Cells {
  int c0 = 0, r0 = 0, c1 = 79, r1 = 24;
  bool whole() const { return c0 == 0 && r0 == 0 && c1 == 79 && r1 == 24; }
};
long differing(const machine::Image& got, const machine::Image& want, int scale, Cells cells = {}) {
  if (want.width == 0 || got.width < want.width || got.height < want.height) return -1;
  if (std::min(got.width / want.width, got.height / want.height) != scale) return -1;
  const int x0 = (got.width - want.width * scale) / 2, y0 = (got.height - want.height * scale) / 2;
  long wrong = 0;
  if (cells.whole()) {
    for (int y = 0; y < got.height; ++y)
      for (int x = 0; x < got.width; ++x) {
        const bool inside = x >= x0 && x < x0 + want.width * scale && y >= y0 && y < y0 + want.height * scale;
        if (!inside && got.rgb(x, y) != 0) ++wrong;
      }
  }
  for (int y = cells.r0 * 16 * scale; y < (cells.r1 + 1) * 16 * scale; ++y)
    for (int x = cells.c0 * 9 * scale; x < (cells.c1 + 1) * 9 * scale; ++x)
      if (got.rgb(x0 + x, y0 + y) != want.rgb(x / scale, y / scale)) ++wrong;
  return wrong;
}

bool poll_until(const std::function<bool()>& ok, std::chrono::milliseconds limit = bound) {
  return test::poll_until(ok, limit, 20ms);
}

std::string read_file(const std::filesystem::path& p) { return test::file_text(p); }

// The key log's lines as "down NAME" / "up NAME" / "down NAME repeat" (the times left out).
std::vector<std::string> logged_keys(const std::filesystem::path& p) {
  std::vector<std::string> keys;
  std::istringstream in(read_file(p));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string t, host_t, dir, code, name, repeat;
    words >> t >> host_t >> dir >> code >> name >> repeat;
    keys.push_back(dir + " " + name + (repeat.empty() ? "" : " " + repeat));
  }
  return keys;
}

// The presses of a key log, repeated or not, by key name.
std::vector<std::string> presses(const std::vector<std::string>& log) {
  std::vector<std::string> out;
  for (const std::string& k : log) {
    if (k.rfind("down ", 0) != 0) continue;
    const std::string name = k.substr(5);
    out.push_back(name.substr(0, name.find(' ')));
  }
  return out;
}

// The keys a key log leaves held.
std::vector<std::string> held_at_end(const std::vector<std::string>& log) {
  std::vector<std::string> held;
  for (const std::string& k : log) {
    const bool down = k.rfind("down ", 0) == 0;
    std::string name = k.substr(down ? 5 : 3);
    name = name.substr(0, name.find(' '));
    std::erase(held, name);
    if (down) held.push_back(name);
  }
  return held;
}

class ViewerWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string missing = test::XDisplay::missing_tools();
    if (!missing.empty()) GTEST_SKIP() << "not found: " << missing << " (apt-get install xvfb xdotool x11-apps)";
    display.emplace(1920, 1080);
  }

  // Starts viewer-sdl in the issue folder on the test's display, silent, with its key log.
  void start(const std::vector<std::string>& args = {}) {
    std::vector<std::string> argv{VIEWER_SDL};
    argv.insert(argv.end(), args.begin(), args.end());
    // (In the sanitizer build no suppression file is given: the viewer itself knows the leak of the
    // system's session bus library, and its ends must still give their status.)
    viewer.emplace(argv,
                   test::ChildOptions{{display->env(), "SDL_AUDIODRIVER=dummy", "BROLIK_KEY_LOG=" + key_log.string()},
                                      ISSUE_DIR,
                                      (dir.path() / "out").string(),
                                      (dir.path() / "err").string(),
                                      -1});
    const std::optional<std::string> w = display->window_of(viewer->pid(), bound);
    ASSERT_TRUE(w) << "no window: " << read_file(dir.path() / "err");
    window = *w;
    ASSERT_TRUE(display->focus(window)) << "the window never had the keyboard focus";
  }

  void keys(const std::vector<std::string>& names) { display->keys(names); }

  // Waits until the window shows `want` scaled (in the cells given).
  void expect_shows(const machine::Image& want, int scale, const char* what, Cells cells = {}) {
    ASSERT_GT(want.width, 0) << what << ": no headless picture";
    long last = 0;
    machine::Image got;
    const bool same = poll_until([&] {
      got = display->picture(window);
      last = differing(got, want, scale, cells);
      return last == 0;
    });
    if (same) return;
    // Both pictures kept for a look at what differs.
    const std::string stem =
        (std::filesystem::temp_directory_path() /
         ("brolik-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-"))
            .string();
    tools::write_png(stem + "window.png", got.width, got.height, got.rgba);
    tools::write_png(stem + "raster.png", want.width, want.height, want.rgba);
    ADD_FAILURE() << what << ": " << last << " pixels differ from the raster (-1: another size); see " << stem
                  << "window.png and raster.png";
  }

  // Waits until the title's prompt, drawn in DAC colour 63, is lit: the pulse is running. (The
  // window holds the picture at `scale`, centred.)
  void wait_for_the_pulse(int scale) {
    const bool lit = poll_until([&] {
      const machine::Image p = display->picture(window);
      if (p.width < 720 * scale || std::min(p.width / 720, p.height / 400) != scale) return false;
      const int x0 = (p.width - 720 * scale) / 2, y0 = (p.height - 400 * scale) / 2;
      for (int y = 13 * 16 * scale; y < 14 * 16 * scale; ++y)
        for (int x = 29 * 9 * scale; x < 53 * 9 * scale; ++x)
          if (p.rgb(x0 + x, y0 + y) != 0) return true;
      return false;
    });
    ASSERT_TRUE(lit) << "the title's prompt never lit up";
  }

  // The window's size as the X server has it, once it is `w` x `h` (within the bound).
  bool window_becomes(int w, int h) {
    const std::string want = "Geometry: " + std::to_string(w) + "x" + std::to_string(h);
    return poll_until([&] { return display->xdotool({"getwindowgeometry", window}).find(want) != std::string::npos; });
  }

  void expect_exit(int status) {
    const std::optional<int> got = viewer->wait_exit(bound);
    ASSERT_TRUE(got) << "the viewer is still running";
    EXPECT_EQ(*got, status) << read_file(dir.path() / "err");
  }

  test::TempDir dir;
  std::filesystem::path key_log = dir.path() / "keys.log";
  std::optional<test::XDisplay> display;
  std::optional<test::ChildProcess> viewer;
  std::string window;
};

TEST_F(ViewerWindowTest, ShowsTheRasterTakesABurstOfFiftyKeysAndEndsOnEscAndTak) {
  start();
  wait_for_the_pulse(2);
  keys({"space"});
  expect_shows(raster_after("Space"), 2, "the menu");

  // 51 keys at once: ten times PgDn, Down, Down, Up, PgUp, and a Down.
  std::vector<std::string> burst, expected{"Space"};
  std::string script = "Space";
  for (int i = 0; i < 10; ++i) {
    for (const char* k : {"Next", "Down", "Down", "Up", "Prior"}) burst.push_back(k);
    for (const char* k : {"PgDn", "Down", "Down", "Up", "PgUp"}) script += std::string(" ") + k;
    for (const char* k : {"PageDown", "Down", "Down", "Up", "PageUp"}) expected.push_back(k);
  }
  burst.push_back("Down");
  script += " Down";
  expected.push_back("Down");
  keys(burst);
  const machine::Image after_burst = raster_after(script);
  expect_shows(after_burst, 2, "the menu after the burst");
  // Resized, the picture stays at the largest whole scale that fits, letterboxed in black. (At
  // the screen's corner: xwd reads only what lies on the screen.)
  display->xdotool({"windowmove", window, "0", "0"});
  display->xdotool({"windowsize", window, "1600", "1000"});
  expect_shows(after_burst, 2, "the menu in a window of 1600x1000");
  display->xdotool({"windowsize", window, "1000", "600"});
  expect_shows(after_burst, 1, "the menu in a window of 1000x600");
  // Every press arrives, in order. Not every release: xdotool sends all 102 events within a
  // millisecond or two, and SDL's X11 backend takes a release that has a press of the same key
  // within 2 ms anywhere behind it in the display's queue for auto-repeat, drops the release and
  // reports the press as a repeat (which reaches the machine as a typematic make code, queued
  // as a key like any). No person's key is released and pressed again within 2 ms.
  const std::vector<std::string> log = logged_keys(key_log);
  EXPECT_EQ(presses(log), expected) << read_file(key_log);
  EXPECT_EQ(held_at_end(log), std::vector<std::string>{}) << read_file(key_log);

  keys({"Escape"});
  expect_shows(raster_after(script + " Esc wait 500 snap Esc"), 1, "the confirm window");
  keys({"Return"});
  expect_exit(0);
}

TEST_F(ViewerWindowTest, KeysDuringKwadrosFallingPiecesArriveAndTakEndsTheGame) {
  start({"--scale", "1"});
  wait_for_the_pulse(1);
  keys({"space"});
  expect_shows(raster_after("Space"), 1, "the menu at 1x");
  keys({"F5"});
  // The game's frames and counters, outside the well and the next piece (random).
  const machine::Image ready = raster_after("Space F5 wait 3000 snap Enter Esc \"t\"");
  expect_shows(ready, 1, "the game's right-hand boxes", Cells{50, 2, 79, 20});
  keys({"Return"});  // past "GOTOWY"
  // Single keys while the pieces fall, each once its predecessor has reached the host.
  std::size_t logged = logged_keys(key_log).size();
  for (const char* k : {"Left", "Right", "space", "Right", "Left"}) {
    keys({k});
    EXPECT_TRUE(poll_until([&] { return logged_keys(key_log).size() >= logged + 2; })) << k << " never arrived";
    logged += 2;
  }
  keys({"Escape"});
  expect_shows(raster_after("Space F5 Enter Esc wait 500 snap \"t\""), 1, "Koniec gry", Cells{25, 9, 51, 14});
  keys({"t"});
  expect_shows(raster_after("Space F5 Enter Esc \"t\""), 1, "the menu after the game");
  keys({"Escape"});
  // (The game reads and drops a key typed ahead as it ends: the Esc comes well after that.)
  expect_shows(raster_after("Space F5 Enter Esc \"t\" wait 5000 Esc wait 500 snap Esc"), 1, "Wyjście");
  keys({"t"});
  expect_exit(0);

  const std::vector<std::string> log = logged_keys(key_log);
  const std::vector<std::string> want{"down Space", "up Space", "down F5",     "up F5",     "down Return", "up Return",
                                      "down Left",  "up Left",  "down Right",  "up Right",  "down Space",  "up Space",
                                      "down Right", "up Right", "down Left",   "up Left",   "down Escape", "up Escape",
                                      "down T",     "up T",     "down Escape", "up Escape", "down T",      "up T"};
  EXPECT_EQ(log, want) << read_file(key_log);
}

// Full screen on an X server with no window manager (as here): the window itself covers the whole
// display, with the picture at the largest whole scale in its middle; Alt+Enter gives the window
// back, and after the window was resized, full screen fills the display again.
TEST_F(ViewerWindowTest, FullScreenWithoutAWindowManagerFillsTheDisplay) {
  start({"--fullscreen"});
  ASSERT_TRUE(window_becomes(1920, 1080)) << display->xdotool({"getwindowgeometry", window});
  wait_for_the_pulse(2);
  keys({"space"});
  const machine::Image menu = raster_after("Space");
  expect_shows(menu, 2, "the menu full screen");
  keys({"alt+Return"});
  ASSERT_TRUE(window_becomes(1440, 800)) << display->xdotool({"getwindowgeometry", window});
  expect_shows(menu, 2, "the menu in its window again");
  display->xdotool({"windowmove", window, "0", "0"});
  display->xdotool({"windowsize", window, "1000", "600"});
  ASSERT_TRUE(window_becomes(1000, 600));
  expect_shows(menu, 1, "the menu in a window of 1000x600");
  keys({"alt+Return"});
  ASSERT_TRUE(window_becomes(1920, 1080)) << display->xdotool({"getwindowgeometry", window});
  expect_shows(menu, 2, "the menu full screen after a resize");
  keys({"alt+Return"});
  ASSERT_TRUE(window_becomes(1000, 600)) << display->xdotool({"getwindowgeometry", window});
  keys({"Escape"});
  expect_shows(raster_after("Space Esc wait 500 snap Esc"), 1, "the confirm window");
  keys({"Return"});
  expect_exit(0);
}

// A scale whose window the display cannot take (3: 2160x1200 on 1920x1080) is brought down to the
// largest that fits, with one line saying so.
TEST_F(ViewerWindowTest, AScaleTooLargeForTheDisplayIsBroughtDownSayingSo) {
  start({"--scale", "3"});
  ASSERT_TRUE(window_becomes(1440, 800)) << display->xdotool({"getwindowgeometry", window});
  wait_for_the_pulse(2);
  EXPECT_EQ(read_file(dir.path() / "err"),
            "viewer-sdl: --scale 3 (2160x1200) does not fit the display's 1920x1080: the window opens at scale 2 "
            "(1440x800)\n");
  keys({"space"});
  expect_shows(raster_after("Space"), 2, "the menu");
  keys({"Escape"});
  expect_shows(raster_after("Space Esc wait 500 snap Esc"), 2, "the confirm window");
  keys({"Return"});
  expect_exit(0);
}

}  // namespace
