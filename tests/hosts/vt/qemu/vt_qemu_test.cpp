// The console host end to end, on a Linux virtual console of a PC that qemu emulates (TCG, no
// KVM): a Debian kernel's vesafb at 800x600 with the framebuffer console, an initramfs of busybox,
// the programs and the issue. One boot serves every test. The viewer and the kit demo run on
// tty1 as a person would run them; qemu's monitor types keys (sendkey) and takes the screen
// (screendump), which must hold the headless raster of the same keys with no pixel differing:
// the title's pulse, the menu, an article, the help, KWADRO, the kit demo's mode 0x13 picture in
// the framebuffer. A program with its own keyboard handler gets, for the keys sendkey types, the
// bytes the window's keys send. Every way out (the end, Ctrl-C, SIGTERM, SIGSEGV) leaves the
// console as it was: the same font, modes, size, colour map and screen (by vt-state's ioctls), and
// the same picture.
//
// Every wait polls its condition within a generous bound; nothing sleeps for a fixed time.
// Skipped, with the reason, where qemu, busybox or the kernel's package is missing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "formats/png.h"
#include "hosts/headless/headless.h"
#include "hosts/realtime/hid_usage.h"
#include "hosts/realtime/set1_keys.h"
#include "hosts/start/host_files.h"
#include "kit_demo/kit_demo.h"
#include "machine/machine.h"
#include "machine/raster.h"
#include "machine/session.h"
#include "tests/hosts/sdl/x11/child_process.h"
#include "tests/hosts/vt/qemu/qemu_console.h"
#include "tests/support/poll_until.h"
#include "tests/support/raster_after.h"
#include "tests/support/temp_dir.h"
#include "viewer/viewer.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using test::raster_after;

constexpr auto bound = 120s;  // for any one screen, on a loaded machine under TCG

// A rectangle of the VGA picture, in its pixels: [x0, x1) x [y0, y1).
struct Area {
  int x0, y0, x1, y1;
};
const std::vector<Area> whole_text{{0, 0, 720, 400}};

// How many pixels of `areas` of `want`, enlarged `scale` times, differ in `got` where they fit
// best; -1 when the picture is nowhere. The place is found by the areas' row with the most colour
// changes, which must match whole.
long differing(const machine::Image& got, const machine::Image& want, int scale, const std::vector<Area>& areas) {
  if (want.width == 0 || got.width < want.width * scale || got.height < want.height * scale) return -1;
  int key_row = -1, most = -1;
  const Area* key_area = nullptr;
  for (const Area& a : areas)
    for (int y = a.y0; y < a.y1; ++y) {
      int changes = 0;
      for (int x = a.x0 + 1; x < a.x1; ++x) changes += want.rgb(x, y) != want.rgb(x - 1, y);
      if (changes > most) {
        most = changes;
        key_row = y;
        key_area = &a;
      }
    }
  long best = -1;
  for (int oy = 0; oy + want.height * scale <= got.height; ++oy)
    for (int ox = 0; ox + want.width * scale <= got.width; ++ox) {
      bool fits = true;
      for (int x = key_area->x0 * scale; x < key_area->x1 * scale && fits; ++x)
        fits = got.rgb(ox + x, oy + key_row * scale) == want.rgb(x / scale, key_row);
      if (!fits) continue;
      long wrong = 0;
      for (const Area& a : areas)
        for (int y = a.y0 * scale; y < a.y1 * scale; ++y)
          for (int x = a.x0 * scale; x < a.x1 * scale; ++x)
            wrong += got.rgb(ox + x, oy + y) != want.rgb(x / scale, y / scale);
      if (best < 0 || wrong < best) best = wrong;
      if (best == 0) return 0;
    }
  return best;
}

// The title's prompt at every level of its pulse: DAC register 63 at grey v, v, v for v 0-63.
std::vector<machine::Image> pulse_rasters() {
  hosts::headless::Headless host(hosts::headless::parse_script("wait 2500 snap Space"));
  machine::Machine m(host, hosts::start::host_files());
  pc::Session session(m);
  std::vector<machine::Image> out;
  host.on_snapshot([&](const hosts::headless::Snapshot& s) {
    if (s.why != "snap" || !out.empty()) return;
    const machine::MonitorState look = machine::monitor_state(m);
    for (std::uint8_t v = 0; v < 64; ++v) {
      machine::Video video = m.video();
      video.dac().set_reg(63, {v, v, v});
      out.push_back(machine::render(machine::monitor_state(video, look.cursor_col, look.cursor_row, look.frame)));
    }
  });
  try {
    run_viewer(0, nullptr);
  } catch (const machine::RunStopped&) {
  }
  return out;
}

std::string missing_tools() {
  std::string missing;
  auto need = [&](const char* path, const char* what) {
    if (::access(path, X_OK) != 0) missing += std::string(missing.empty() ? "" : ", ") + what;
  };
  need(QEMU_EXECUTABLE, "qemu-system-x86_64 (qemu-system-x86)");
  need(BUSYBOX_EXECUTABLE, "busybox (busybox-static)");
  need(DPKG_DEB_EXECUTABLE, "dpkg-deb");
  return missing;
}

// The kernel of Debian's linux-image-amd64, unpacked once from its package file into the build's
// cache (never installed); empty when no package file is found.
std::string kernel() {
  for (const char* dir : {BROLIK_PACKAGES_DIR, "/var/cache/apt/archives"}) {
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
      const std::string name = e.path().filename().string();
      if (!name.starts_with("linux-image-") || !name.ends_with("_amd64.deb") || name.find("-amd64") == name.npos ||
          name.starts_with("linux-image-amd64"))
        continue;
      const fs::path into = fs::path(BROLIK_KERNEL_CACHE) / e.path().stem();
      if (!fs::exists(into / "boot")) {
        fs::create_directories(into);
        test::output_of({DPKG_DEB_EXECUTABLE, "-x", e.path().string(), into.string()}, {}, 120s);
      }
      for (const fs::directory_entry& k : fs::directory_iterator(into / "boot", ec))
        if (k.path().filename().string().starts_with("vmlinuz-")) return k.path().string();
    }
  }
  return {};
}

class ConsoleHostInQemu : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    skip_reason = new std::string(missing_tools());
    if (!skip_reason->empty()) return;
    const std::string k = kernel();
    if (k.empty()) {
      *skip_reason = "no linux-image-*-amd64 package file in " BROLIK_PACKAGES_DIR " (scripts/setup.sh fetches it)";
      return;
    }
    dir = new test::TempDir();
    const std::string initramfs = dir->file("initramfs.cpio.gz");
    test::output_of({"/bin/bash", MAKE_INITRAMFS, initramfs, BUSYBOX_EXECUTABLE, INIT_SCRIPT, ISSUE_DIR,
                     VIEWER_EXECUTABLE, KIT_DEMO_EXECUTABLE, KEY_ECHO_EXECUTABLE, VT_STATE_EXECUTABLE},
                    {}, 120s);
    if (!fs::exists(initramfs)) {
      *skip_reason = "the initramfs was not made";
      return;
    }
    vm = new test::QemuConsole(QEMU_EXECUTABLE, k, initramfs, dir->path(), 300s);
  }
  static void TearDownTestSuite() {
    delete vm;
    vm = nullptr;
    delete dir;
    dir = nullptr;
    delete skip_reason;
    skip_reason = nullptr;
  }

  void SetUp() override {
    if (!skip_reason->empty()) GTEST_SKIP() << "not found: " << *skip_reason;
    ASSERT_TRUE(vm && vm->ready()) << "the emulated PC did not start; its serial line: "
                                   << (vm ? vm->serial_log() : "");
  }
  // A program a failed test left running is ended, and the console's modes put back, so that
  // the next test starts from the shell's console.
  void TearDown() override {
    if (!vm || !vm->ready() || !skip_reason->empty()) return;
    run("if [ -f /tmp/pid ] && kill -0 $(cat /tmp/pid) 2>/dev/null; then kill -KILL $(cat /tmp/pid); wait; "
        "vt-state /dev/tty1 /dev/vcsa1 --reset; fi; rm -f /tmp/pid");
  }

  test::CommandResult run(const std::string& command) { return vm->run(command); }
  std::string state() { return run("vt-state").output; }

  // Something of the shell's on tty1, in colours and with the cursor placed, to be given back.
  void put_shell_screen() {
    ASSERT_EQ(
        run("printf '\\033[2J\\033[H\\033[1;33;44m brolik \\033[0;32m before the run \\033[0m\\n$ ' >/dev/tty1").status,
        0);
  }

  // Starts `program` (with `args`) on tty1 in the issue folder.
  void start(const std::string& program, const std::string& args = "") {
    ASSERT_EQ(
        run("cd /issue && { " + program + " " + args + " <>/dev/tty1 >/tmp/out 2>/tmp/err & echo $! >/tmp/pid; }; cd /")
            .status,
        0);
  }
  // Waits until the program has taken the keyboard (raw), so that keys reach it as scan codes.
  void wait_raw() {
    ASSERT_TRUE(test::poll_until([&] { return state().find("kb=0 ") != std::string::npos; }, bound, 100ms))
        << "the keyboard never went raw: " << run("cat /tmp/err").output;
  }
  // The program's exit status, once it has ended.
  int wait_end() {
    const test::CommandResult r = run("wait $(cat /tmp/pid)");
    return r.status;
  }

  // Waits until the screen shows one of `wants` (in `areas`, enlarged `scale` times); returns
  // which, or -1 (with a failure and the pictures kept) when none came.
  int expect_shows(
      const std::vector<machine::Image>& wants, const std::string& what, const std::vector<Area>& areas = whole_text,
      int scale = 1, const std::function<bool(int)>& also = [](int) { return true; }) {
    EXPECT_GT(wants.front().width, 0) << what << ": no headless picture";
    long last = 0;
    int which = -1;
    machine::Image got;
    const bool same = test::poll_until(
        [&] {
          got = vm->screendump();
          for (std::size_t i = 0; i < wants.size(); ++i) {
            last = differing(got, wants[i], scale, areas);
            if (last == 0 && also(static_cast<int>(i))) {
              which = static_cast<int>(i);
              return true;
            }
          }
          return false;
        },
        bound, 100ms);
    if (same) return which;
    const std::string stem = (fs::temp_directory_path() / ("brolik-vt-" + what + "-")).string();
    tools::write_png(stem + "screen.png", got.width, got.height, got.rgba);
    tools::write_png(stem + "raster.png", wants.front().width, wants.front().height, wants.front().rgba);
    ADD_FAILURE() << what << ": " << last << " pixels differ from the raster (-1: not found); see " << stem
                  << "screen.png and raster.png; the program said: " << run("cat /tmp/err").output;
    return -1;
  }

  // The viewer started on tty1 over the shell's screen and taken to its menu by Space; what the
  // console was before it, its state and its screen, to be given back.
  void start_viewer_at_menu(const std::string& what, std::string& before, machine::Image& before_screen) {
    put_shell_screen();
    before = state();
    before_screen = vm->screendump();
    start("viewer");
    wait_raw();
    vm->sendkey("spc");
    expect_shows({raster_after(run_viewer, "Space")}, what);
  }

  // The console's picture once it is `before` again (the console's own cursor flashes: it is
  // polled for).
  void expect_screen(const machine::Image& before, const std::string& what) {
    machine::Image got;
    const bool same = test::poll_until(
        [&] {
          got = vm->screendump();
          return got.width == before.width && got.rgba == before.rgba;
        },
        30s, 50ms);
    if (same) return;
    const std::string stem = (fs::temp_directory_path() / ("brolik-vt-" + what + "-")).string();
    tools::write_png(stem + "after.png", got.width, got.height, got.rgba);
    tools::write_png(stem + "before.png", before.width, before.height, before.rgba);
    ADD_FAILURE() << what << ": the screen is not given back; see " << stem << "after.png and before.png";
  }

  static std::string* skip_reason;
  static test::TempDir* dir;
  static test::QemuConsole* vm;
};

std::string* ConsoleHostInQemu::skip_reason = nullptr;
test::TempDir* ConsoleHostInQemu::dir = nullptr;
test::QemuConsole* ConsoleHostInQemu::vm = nullptr;

TEST_F(ConsoleHostInQemu, TheMagazineShowsTheVgasPicture) {
  put_shell_screen();
  const std::string before = state();
  const machine::Image before_screen = vm->screendump();
  start("viewer");
  // The prompt pulses: two of its levels seen, each exactly as the raster has it.
  const std::vector<machine::Image> pulse = pulse_rasters();
  ASSERT_EQ(pulse.size(), 64u);
  const int first = expect_shows(pulse, "title-pulse");
  expect_shows(pulse, "title-pulse-again", whole_text, 1, [&](int level) { return level != first; });
  vm->sendkey("spc");
  expect_shows({raster_after(run_viewer, "Space")}, "menu");
  vm->sendkey("ret");
  expect_shows({raster_after(run_viewer, "Space Enter")}, "article");
  vm->sendkey("esc");
  expect_shows({raster_after(run_viewer, "Space Enter Esc")}, "menu-again");
  vm->sendkey("f1");
  expect_shows({raster_after(run_viewer, "Space F1 wait 3000 snap Esc")}, "help");
  vm->sendkey("esc");
  expect_shows({raster_after(run_viewer, "Space F1 Esc")}, "menu-after-help");
  vm->sendkey("f5");
  // KWADRO's frames and counters, outside the well and the next piece (random), and but for the
  // row whose colour the game cycles while it waits.
  expect_shows({raster_after(run_viewer, "Space F5 wait 3000 snap Enter Esc \"t\"")}, "kwadro",
               {{50 * 9, 2 * 16, 80 * 9, 17 * 16}, {50 * 9, 18 * 16, 80 * 9, 21 * 16}});
  vm->sendkey("ret");
  vm->sendkey("esc");
  vm->sendkey("t");
  expect_shows({raster_after(run_viewer, "Space F5 wait 500 Enter Esc \"t\"")}, "menu-after-kwadro");
  // The end, as a person takes it.
  vm->sendkey("esc");
  vm->sendkey("ret");
  EXPECT_EQ(wait_end(), 0) << run("cat /tmp/err").output;
  EXPECT_EQ(state(), before);
  expect_screen(before_screen, "after-the-end");
}

TEST_F(ConsoleHostInQemu, TheKitDemosPictureInTheFramebuffer) {
  put_shell_screen();
  const std::string before = state();
  const machine::Image before_screen = vm->screendump();
  start("kit-demo");
  wait_raw();
  expect_shows({raster_after(run_kit_demo, "")}, "kit-demo");
  vm->sendkey("end");
  expect_shows({raster_after(run_kit_demo, "End")}, "kit-demo-at-the-picture");
  vm->sendkey("ret");
  // The picture at rest after its fade in: 320x200 at twice its size, in the framebuffer.
  const machine::Image picture = raster_after(run_kit_demo, "End Enter wait 3000 snap Space");
  ASSERT_EQ(picture.width, 320);
  expect_shows({picture}, "mode-13-picture", {{0, 0, 320, 200}}, 2);
  EXPECT_NE(state().find(" kd=1 "), std::string::npos) << "the console is not in KD_GRAPHICS for the picture";
  vm->sendkey("spc");
  expect_shows({raster_after(run_kit_demo, "End Enter Space")}, "kit-demo-after-the-picture");
  run("kill -TERM $(cat /tmp/pid)");
  EXPECT_EQ(wait_end(), 128 + 15);
  EXPECT_EQ(state(), before);
  expect_screen(before_screen, "after-the-kit-demo");
}

TEST_F(ConsoleHostInQemu, KeysReachAKeyboardHandlerAsTheWindowsBytes) {
  start("vt-key-echo");
  wait_raw();
  for (const char* keys : {"a", "up", "shift-b", "ctrl_r", "kp_enter", "esc"}) ASSERT_TRUE(vm->sendkey(keys)) << keys;
  ASSERT_EQ(wait_end(), 0) << run("cat /tmp/err").output;
  // What the window sends for the same presses and releases, in the order sendkey makes them
  // (its keys pressed in turn, released the other way round).
  namespace hid = hosts::hid;
  const std::vector<std::pair<std::uint16_t, bool>> presses{
      {hid::key_a, true},      {hid::key_a, false},     {hid::key_up, true},       {hid::key_up, false},
      {hid::key_lshift, true}, {hid::key_b, true},      {hid::key_b, false},       {hid::key_lshift, false},
      {hid::key_rctrl, true},  {hid::key_rctrl, false}, {hid::key_kp_enter, true}, {hid::key_kp_enter, false},
      {hid::key_escape, true}, {hid::key_escape, false}};
  std::string want;
  for (const auto& [usage, pressed] : presses) {
    const hosts::realtime::ScanBytes s = hosts::realtime::scan_bytes(usage, pressed);
    for (int i = 0; i < s.count; ++i) {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%02x ", s.bytes[i]);
      want += hex;
    }
  }
  EXPECT_EQ(run("cat /tmp/out").output, want + "\n");
}

TEST_F(ConsoleHostInQemu, AStopGivesTheConsoleBackAndTheContinueTakesItAgain) {
  std::string before;
  machine::Image before_screen;
  start_viewer_at_menu("menu-before-the-stop", before, before_screen);
  const machine::Image menu = raster_after(run_viewer, "Space");
  // Stopped, the console is the shell's again, its keyboard, modes, switching and screen.
  run("kill -TSTP $(cat /tmp/pid)");
  EXPECT_TRUE(test::poll_until([&] { return state() == before; }, bound, 100ms)) << state();
  EXPECT_EQ(run("grep -c 'State:.*stopped' /proc/$(cat /tmp/pid)/status").output, "1\n");
  expect_screen(before_screen, "while-stopped");
  // Continued, the magazine takes it again and draws all of it.
  run("kill -CONT $(cat /tmp/pid)");
  wait_raw();
  expect_shows({menu}, "menu-after-the-continue");
  vm->sendkey("esc");
  vm->sendkey("ret");
  EXPECT_EQ(wait_end(), 0) << run("cat /tmp/err").output;
  EXPECT_EQ(state(), before);
  expect_screen(before_screen, "after-the-stop");
}

struct WayOut {
  const char* name;
  const char* how;  // "key:" and sendkey's keys, or "kill:" and the signal
  int status;
};

void PrintTo(const WayOut& w, std::ostream* os) { *os << w.name; }

class ConsoleGivenBack : public ConsoleHostInQemu, public ::testing::WithParamInterface<WayOut> {};

TEST_P(ConsoleGivenBack, AsItWas) {
  std::string before;
  machine::Image before_screen;
  start_viewer_at_menu("menu-" + std::string(GetParam().name), before, before_screen);
  const std::string how = GetParam().how;
  if (how.starts_with("key:")) {
    for (std::size_t at = 4; at < how.size();) {
      const std::size_t space = how.find(' ', at);
      vm->sendkey(how.substr(at, space == std::string::npos ? std::string::npos : space - at));
      at = space == std::string::npos ? how.size() : space + 1;
    }
  } else {
    run("kill -" + how.substr(5) + " $(cat /tmp/pid)");
  }
  EXPECT_EQ(wait_end(), GetParam().status) << run("cat /tmp/err").output;
  EXPECT_EQ(state(), before);
  expect_screen(before_screen, std::string("after-") + GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(WaysOut, ConsoleGivenBack,
                         ::testing::Values(WayOut{"the_end", "key:esc ret", 0}, WayOut{"ctrl_c", "key:ctrl-c", 130},
                                           WayOut{"sigterm", "kill:TERM", 128 + 15},
                                           WayOut{"sighup", "kill:HUP", 128 + 1},
                                           WayOut{"sigsegv", "kill:SEGV", 128 + 11}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
