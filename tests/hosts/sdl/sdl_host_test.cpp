// The SDL host itself, on SDL's dummy video and audio drivers (no display needed): what the
// window shows, when it presents, keys pushed as SDL events, closing the window, a break, and
// the viewer end to end from the issue folder. Skipped where SDL cannot start even so.
//
// The host runs in real time, so these runs take as long as their programs' delays; the
// tests drive them from the host's hook where the program asks for a key, never by sleeping
// themselves.
#include "hosts/sdl/sdl_host.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/codepage.h"
#include "hosts/sdl/run.h"
#include "machine/machine.h"
#include "machine/pc.h"
#include "machine/raster.h"
#include "machine/screen_text.h"
#include "machine/session.h"
#include "tests/hosts/sdl/area_average.h"
#include "viewer/viewer.h"

namespace {

using hosts::sdl::SdlHost;

SDL_Event key_event(SDL_Scancode sc, bool pressed, std::uint16_t mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = pressed ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = pressed ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = sc;
  e.key.keysym.mod = mod;
  return e;
}

void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

void push_key(SDL_Scancode sc, std::uint16_t mod = KMOD_NONE) {
  push(key_event(sc, true, mod));
  push(key_event(sc, false, mod));
}

void push_text(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
  push(e);
}

void push_quit() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  push(e);
}

// What the test's programs report back: they run inside run_on, where the test cannot look.
struct Report {
  SdlHost* host = nullptr;
  std::vector<int> keys;
  std::vector<std::uint64_t> presents;
  std::vector<std::string> failures;
  bool returned = false;
};
Report report;

// Compares the window's drawable area with the raster `want`: the picture scaled by a whole
// number inside picture_rect(), black around it. Empty when they agree, else what differs.
std::string window_difference(const machine::Image& want) {
  hosts::sdl::Window& w = report.host->window();
  const machine::Image got = w.read_back();
  const machine::PixelRect r = w.picture_rect();
  if (r.w % want.width != 0 || r.w / want.width != r.h / want.height)
    return "picture rect " + std::to_string(r.w) + "x" + std::to_string(r.h) + " is not a whole scale";
  const int scale = r.w / want.width;
  int wrong = 0;
  for (int y = 0; y < got.height; ++y) {
    for (int x = 0; x < got.width; ++x) {
      const bool inside = x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
      const std::uint32_t expected = inside ? want.rgb((x - r.x) / scale, (y - r.y) / scale) : 0;
      if (got.rgb(x, y) != expected) ++wrong;
    }
  }
  return wrong ? std::to_string(wrong) + " pixels differ from the raster" : std::string();
}

// Lets the program's time pass until the window shows the raster of the machine as it is now.
// A loaded host may leave a frame's present (or a resize) for a later one, so the bound is
// generous: 5 s of waits.
void check_window_shows_soon() {
  const machine::Image want = machine::render(pc::current());
  std::string why;
  for (int i = 0; i < 250; ++i) {
    pc::delay(20);
    why = window_difference(want);
    if (why.empty()) return;
  }
  report.failures.push_back(why);
}

class SdlHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Never a real window or sound, even where a display is at hand.
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    try {
      host.emplace("brolik test");
    } catch (const std::exception& e) {
      GTEST_SKIP() << "SDL cannot start here: " << e.what();
    }
    report = Report{};
    report.host = &*host;
  }
  void TearDown() override { report = Report{}; }

  int run(hosts::sdl::Program program) { return hosts::sdl::run_on(*host, "test", program, 0, nullptr); }

  std::optional<SdlHost> host;
};

void paint(const char* text, std::uint8_t attr) {
  std::uint8_t* t = pc::text_memory();
  for (int i = 0; text[i]; ++i) {
    t[i * 2] = static_cast<std::uint8_t>(text[i]);
    t[i * 2 + 1] = attr;
  }
}

int paint_and_look(int, char**) {
  pc::set_cursor_shape(0x2000);
  paint("Brolik w oknie", 0x1E);
  pc::text_memory()[200] = 0xDB;  // a line-graphics block: its ninth column repeats the eighth
  pc::text_memory()[201] = 0x4F;
  pc::outp(0x3C8, 1);  // text colour 1 (blue) turned orange
  pc::outp(0x3C9, 0x3F);
  pc::outp(0x3C9, 0x20);
  pc::outp(0x3C9, 0x00);
  check_window_shows_soon();
  // Letterboxed in a larger window, at the largest whole scale that fits.
  SDL_SetWindowSize(report.host->window().sdl_window(), 1000, 600);
  check_window_shows_soon();
  const machine::PixelRect r = report.host->window().picture_rect();
  if (!(r == machine::PixelRect{140, 100, 720, 400})) report.failures.push_back("not letterboxed at 1x");
  pc::set_video_mode(0x13);
  for (int x = 0; x < 320; ++x) pc::frame_buffer()[100 * 320 + x] = 14;
  check_window_shows_soon();  // 320x200 at 3x in 1000x600
  if (report.host->window().picture_rect().w != 960) report.failures.push_back("mode 0x13 not at 3x");
  return 7;
}

TEST_F(SdlHostTest, TheWindowShowsTheRasterScaledAndLetterboxed) {
  EXPECT_EQ(run(paint_and_look), 7);
  EXPECT_EQ(report.failures, std::vector<std::string>{});
}

// With --scale fit: the raster `want` as the window is to show it, scaled into `where` (the
// largest rectangle of its shape in the window), pixel by pixel the area average of the raster
// under it, black around it.
std::vector<std::uint32_t> scaled_to_fit(const machine::Image& want, const machine::PixelRect& where, int w, int h) {
  std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * h, 0);
  for (int y = 0; y < where.h; ++y)
    for (int x = 0; x < where.w; ++x)
      out[static_cast<std::size_t>(where.y + y) * w + where.x + x] = test::area_average(want, where.w, where.h, x, y);
  return out;
}

// Where the window differs from `expected` by more than one level of a channel (rounding).
std::string fit_window_difference(const std::vector<std::uint32_t>& expected, const machine::PixelRect& where) {
  hosts::sdl::Window& w = report.host->window();
  const machine::PixelRect r = w.picture_rect();
  if (!(r == where))
    return "picture rect " + std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" +
           std::to_string(r.h);
  const machine::Image got = w.read_back();
  if (expected.size() != static_cast<std::size_t>(got.width) * got.height) return "a window of another size";
  int wrong = 0;
  std::string first;
  for (int y = 0; y < got.height; ++y)
    for (int x = 0; x < got.width; ++x) {
      const std::uint32_t e = expected[static_cast<std::size_t>(y) * got.width + x];
      if (test::channel_difference(got.rgb(x, y), e) <= 1) continue;
      if (wrong++ == 0)
        first = " (the first at " + std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(got.rgb(x, y)) +
                " for " + std::to_string(e) + ")";
    }
  return wrong ? std::to_string(wrong) + " pixels differ from the raster scaled" + first : std::string();
}

// Lets the program's time pass until the window, of w x h, shows the machine's raster as it is
// now scaled into `where`. The waits are longer than a comparison takes even on a loaded host, so
// that the program keeps up with the host's clock and the host presents.
void check_fit_window_shows_soon(const machine::PixelRect& where, int w, int h) {
  const std::vector<std::uint32_t> expected = scaled_to_fit(machine::render(pc::current()), where, w, h);
  std::string why;
  for (int i = 0; i < 100; ++i) {
    pc::delay(50);
    why = fit_window_difference(expected, where);
    if (why.empty()) return;
  }
  report.failures.push_back(std::to_string(where.w) + "x" + std::to_string(where.h) + ": " + why);
}

// Every cell a letter in a colour of its own: edges everywhere for the scaling to keep.
void paint_full_screen() {
  std::uint8_t* t = pc::text_memory();
  for (int i = 0; i < machine::text_columns * machine::text_rows; ++i) {
    t[i * 2] = static_cast<std::uint8_t>('A' + i % 26);
    t[i * 2 + 1] = static_cast<std::uint8_t>((i / 7 % 8) << 4 | (i % 15 + 1));
  }
}

int paint_and_fit(int, char**) {
  pc::set_cursor_shape(0x2000);
  paint_full_screen();
  // 1280x900, as a desktop browser's or a maximised window: 1.78 times, not 1.
  SDL_SetWindowSize(report.host->window().sdl_window(), 1280, 900);
  check_fit_window_shows_soon({0, 94, 1280, 711}, 1280, 900);
  // One cell changed: the rows that read its row are drawn again, those mixed with the next too.
  pc::text_memory()[10 * 160 + 40 * 2] = 0xDB;
  pc::text_memory()[10 * 160 + 40 * 2 + 1] = 0x4E;
  check_fit_window_shows_soon({0, 94, 1280, 711}, 1280, 900);
  // Mode 0x13 at 3.125 times in 1000x700, and at a whole 4 times in 1280x800.
  SDL_SetWindowSize(report.host->window().sdl_window(), 1000, 700);
  pc::set_video_mode(0x13);
  for (int i = 0; i < 320 * 200; ++i) pc::frame_buffer()[i] = static_cast<std::uint8_t>(i % 320 ^ i / 320);
  check_fit_window_shows_soon({0, 37, 1000, 625}, 1000, 700);
  SDL_SetWindowSize(report.host->window().sdl_window(), 1280, 800);
  check_fit_window_shows_soon({0, 0, 1280, 800}, 1280, 800);
  return 0;
}

TEST_F(SdlHostTest, FitScalesTheRasterSharplyToTheWholeWindow) {
  host.reset();
  hosts::sdl::WindowOptions options;
  options.fit = true;
  host.emplace("brolik test", options);
  report.host = &*host;
  EXPECT_EQ(run(paint_and_fit), 0);
  EXPECT_EQ(report.failures, std::vector<std::string>{});
}

int still_then_changing(int, char**) {
  pc::set_cursor_shape(0x2000);
  paint("still", 0x07);
  pc::delay(30);
  report.presents.push_back(report.host->presents());
  for (int i = 0; i < 10; ++i) pc::delay(20);  // nothing changes: nothing is drawn again
  report.presents.push_back(report.host->presents());
  // The change is shown at the next frame's start that the program's waits reach. A loaded host
  // may have the program behind its clock, so that its waits end at once and the present comes
  // a wait or so later: the bound is generous (5 s of waits). Then, nothing changing, once only.
  paint("moved", 0x07);
  for (int i = 0; i < 250 && report.host->presents() == report.presents.back(); ++i) pc::delay(20);
  for (int i = 0; i < 10; ++i) pc::delay(20);
  report.presents.push_back(report.host->presents());
  // A change every millisecond for 300 ms is still shown at most once a frame.
  const std::uint64_t start_us = pc::current().now_us();
  for (int i = 0; i < 300; ++i) {
    pc::text_memory()[0] = static_cast<std::uint8_t>('a' + i % 26);
    pc::delay(1);
  }
  const std::uint64_t frames = machine::crt::frame_at(pc::current().now_us()) - machine::crt::frame_at(start_us);
  report.presents.push_back(report.host->presents() - report.presents.back());
  report.presents.push_back(frames);
  return 0;
}

TEST_F(SdlHostTest, PresentsOnlyWhatChangedAndAtMostOnceAFrame) {
  EXPECT_EQ(run(still_then_changing), 0);
  ASSERT_EQ(report.presents.size(), 5u);
  EXPECT_EQ(report.presents[0], 1u);
  EXPECT_EQ(report.presents[1], 1u);
  EXPECT_EQ(report.presents[2], 2u);
  EXPECT_GT(report.presents[3], 2u);
  EXPECT_LE(report.presents[3], report.presents[4] + 1);
}

// A change in one row of a full screen: the window repaints that row and keeps the rest as it
// was, so the whole window still shows the raster.
int change_one_row(int, char**) {
  pc::set_cursor_shape(0x2000);
  std::uint8_t* t = pc::text_memory();
  for (int i = 0; i < machine::text_columns * machine::text_rows; ++i) {
    t[i * 2] = static_cast<std::uint8_t>('A' + i % 26);
    t[i * 2 + 1] = static_cast<std::uint8_t>(0x10 | (i % 15 + 1));
  }
  check_window_shows_soon();
  const std::uint64_t before = report.host->presents();
  t[10 * 160 + 40 * 2] = 'Z';
  t[10 * 160 + 40 * 2 + 1] = 0x4F;
  check_window_shows_soon();
  if (report.host->presents() == before) report.failures.push_back("the change was never presented");
  return 0;
}

TEST_F(SdlHostTest, RepaintingOneRowKeepsTheRestOfTheWindow) {
  EXPECT_EQ(run(change_one_row), 0);
  EXPECT_EQ(report.failures, std::vector<std::string>{});
}

// Whether the window shows the cursor's colour on scan line `line` of the cell at col, row.
bool window_lit(int col, int row, int line) {
  hosts::sdl::Window& w = report.host->window();
  const machine::Image got = w.read_back();
  const machine::PixelRect r = w.picture_rect();
  const int scale = r.w / machine::text_columns / 9;
  if (scale < 1) return false;
  return got.rgb(r.x + (col * 9 + 4) * scale, r.y + (row * 16 + line) * scale) != 0;
}

// A cursor one scan line high (shape 0x0D0D) on a blank cell: the window shows that one line,
// and it blinks while the program only waits: on, off, on, off.
int one_line_cursor(int, char**) {
  pc::set_cursor_shape(0x0D0D);
  pc::set_bios_data(0x50, 20);
  pc::set_bios_data(0x51, 5);
  for (const bool on : {true, false, true, false}) {
    bool seen = false;
    for (int i = 0; i < 500 && !seen; ++i) {
      pc::delay(10);
      seen = window_lit(20, 5, 13) == on;
    }
    if (!seen) report.failures.push_back(std::string("the cursor never showed ") + (on ? "on" : "off"));
    if (on && seen && (window_lit(20, 5, 12) || window_lit(20, 5, 14)))
      report.failures.push_back("the cursor covers more than scan line 13");
  }
  return 0;
}

TEST_F(SdlHostTest, AOneScanLineCursorBlinksInTheWindow) {
  EXPECT_EQ(run(one_line_cursor), 0);
  EXPECT_EQ(report.failures, std::vector<std::string>{});
}

int read_three_keys(int, char**) {
  for (int i = 0; i < 3; ++i) report.keys.push_back(pc::dos_read_key());
  report.returned = true;
  return 0;
}

TEST_F(SdlHostTest, SdlKeyAndTextEventsReachTheDosQueue) {
  host->on_key_wanted([](machine::Machine&, bool) {
    if (!report.keys.empty()) return;
    push_key(SDL_SCANCODE_UP);
    push(key_event(SDL_SCANCODE_RALT, true, KMOD_RALT));
    push(key_event(SDL_SCANCODE_A, true, KMOD_RALT));
    push_text("ą");
    push(key_event(SDL_SCANCODE_A, false, KMOD_RALT));
    push(key_event(SDL_SCANCODE_RALT, false));
  });
  EXPECT_EQ(run(read_three_keys), 0);
  EXPECT_TRUE(report.returned);
  EXPECT_EQ(report.keys, (std::vector<int>{0, 0x48, 0xA5}));
}

int read_one_key(int, char**) {
  report.keys.push_back(pc::dos_read_key());
  return 0;
}

TEST_F(SdlHostTest, AltEnterSwitchesFullScreenAndTheProgramSeesNoKey) {
  ASSERT_FALSE(host->window().fullscreen());
  host->on_key_wanted([](machine::Machine&, bool) {
    push(key_event(SDL_SCANCODE_LALT, true, KMOD_LALT));
    push_key(SDL_SCANCODE_RETURN, KMOD_LALT);
    push(key_event(SDL_SCANCODE_LALT, false));
    push_key(SDL_SCANCODE_Q);
  });
  EXPECT_EQ(run(read_one_key), 0);
  EXPECT_EQ(report.keys, std::vector<int>{'q'});
  EXPECT_TRUE(host->window().fullscreen());
}

// A game pad plugged in (SDL's virtual joystick, of the game controller type): the host opens
// it, and each mapped button pressed reaches the DOS queue as its key, one at a time: the button
// before is let go and the next pressed, then the program waits for what it types. Y stands for
// no key. SDL takes a pad's buttons only while a window has the focus, which the dummy driver's
// never has: the test lets them through (SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS).
constexpr SDL_GameControllerButton pad_buttons[] = {SDL_CONTROLLER_BUTTON_DPAD_UP,   SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                                                    SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
                                                    SDL_CONTROLLER_BUTTON_Y,         SDL_CONTROLLER_BUTTON_A,
                                                    SDL_CONTROLLER_BUTTON_B,         SDL_CONTROLLER_BUTTON_X,
                                                    SDL_CONTROLLER_BUTTON_START,     SDL_CONTROLLER_BUTTON_BACK};
SDL_Joystick* pad = nullptr;

int press_pad_buttons(int, char**) {
  for (int i = 0; i < 200 && report.host->gamepads().open() == 0; ++i) pc::delay(10);
  if (report.host->gamepads().open() != 1) report.failures.push_back("the pad was not opened");
  for (std::size_t b = 0; b < std::size(pad_buttons); ++b) {
    if (b > 0) SDL_JoystickSetVirtualButton(pad, pad_buttons[b - 1], SDL_RELEASED);
    SDL_JoystickSetVirtualButton(pad, pad_buttons[b], SDL_PRESSED);
    // A key comes within a few of the host's looks at its events (bound: 2 s); none is to come of Y.
    const int waits = pad_buttons[b] == SDL_CONTROLLER_BUTTON_Y ? 10 : 200;
    for (int i = 0; i < waits && !pc::dos_key_status(); ++i) pc::delay(10);
    while (pc::dos_key_status()) report.keys.push_back(pc::dos_read_key());
  }
  SDL_JoystickSetVirtualButton(pad, pad_buttons[std::size(pad_buttons) - 1], SDL_RELEASED);
  pc::delay(50);
  while (pc::dos_key_status()) report.keys.push_back(pc::dos_read_key());
  return 0;
}

TEST_F(SdlHostTest, AGamePadsButtonsReachTheDosQueueAsKeys) {
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  pad = SDL_JoystickOpen(index);
  ASSERT_NE(pad, nullptr) << SDL_GetError();
  EXPECT_EQ(run(press_pad_buttons), 0);
  SDL_JoystickClose(pad);
  SDL_JoystickDetachVirtual(index);
  EXPECT_EQ(report.keys, (std::vector<int>{0, 0x48, 0, 0x50, 0, 0x4B, 0, 0x4D, 13, 27, ' ', 9, 0, 0x3B}));
  EXPECT_EQ(report.failures, std::vector<std::string>{});
}

// Each Alt+Enter of one batch of events toggles once: two leave the window as it was, three
// switch it.
TEST_F(SdlHostTest, EveryAltEnterOfOneBatchTogglesFullScreen) {
  static int presses = 0;
  host->on_key_wanted([](machine::Machine&, bool) {
    if (!report.keys.empty()) return;
    push(key_event(SDL_SCANCODE_LALT, true, KMOD_LALT));
    for (int i = 0; i < presses; ++i) push_key(SDL_SCANCODE_RETURN, KMOD_LALT);
    push(key_event(SDL_SCANCODE_LALT, false));
    push_key(SDL_SCANCODE_Q);
  });
  for (const int n : {1, 2, 3}) {
    presses = n;
    report.keys.clear();
    const bool before = host->window().fullscreen();
    EXPECT_EQ(run(read_one_key), 0);
    EXPECT_EQ(report.keys, std::vector<int>{'q'}) << n << " times Alt+Enter";
    EXPECT_EQ(host->window().fullscreen(), n % 2 == 1 ? !before : before) << n << " times Alt+Enter";
  }
}

int read_keys_for_ever(int, char**) {
  for (;;) report.keys.push_back(pc::dos_read_key());
}

TEST_F(SdlHostTest, CtrlBreakAndCtrlCEndTheProgramAsABreak) {
  host->on_key_wanted([](machine::Machine&, bool) {
    push(key_event(SDL_SCANCODE_LCTRL, true, KMOD_LCTRL));
    push_key(SDL_SCANCODE_PAUSE, KMOD_LCTRL);
    push(key_event(SDL_SCANCODE_LCTRL, false));
  });
  testing::internal::CaptureStderr();
  EXPECT_EQ(run(read_keys_for_ever), 130);
  EXPECT_NE(testing::internal::GetCapturedStderr().find(": przerwano klawiszami Ctrl-C\n"), std::string::npos);
  EXPECT_TRUE(report.keys.empty());

  host->on_key_wanted([](machine::Machine&, bool) {
    push(key_event(SDL_SCANCODE_LCTRL, true, KMOD_LCTRL));
    push_key(SDL_SCANCODE_C, KMOD_LCTRL);
    push(key_event(SDL_SCANCODE_LCTRL, false));
  });
  EXPECT_EQ(run(read_keys_for_ever), 130);
  EXPECT_TRUE(report.keys.empty());
}

TEST_F(SdlHostTest, ClosingTheWindowAtAKeyReadEndsTheRunWithTheWindowGone) {
  host->on_key_wanted([](machine::Machine&, bool) {
    if (report.keys.empty()) {
      push_key(SDL_SCANCODE_B);
    } else {
      SDL_Event e{};
      e.type = SDL_WINDOWEVENT;
      e.window.event = SDL_WINDOWEVENT_CLOSE;
      e.window.windowID = SDL_GetWindowID(report.host->window().sdl_window());
      push(e);
    }
  });
  EXPECT_EQ(run(read_keys_for_ever), 0);
  EXPECT_EQ(report.keys, std::vector<int>{'b'});
  EXPECT_TRUE(SDL_GetWindowFlags(host->window().sdl_window()) & SDL_WINDOW_HIDDEN);
}

int delays_for_ever(int, char**) {
  for (;;) {
    pc::text_memory()[0] ^= 1;
    pc::delay(5);
  }
}

TEST_F(SdlHostTest, AQuitDuringDelaysEndsTheRunAtTheNextWait) {
  push_quit();
  EXPECT_EQ(run(delays_for_ever), 0);
}

// Every press and release SDL reports reaches the machine once and in order, also when 100 of
// them come at once, while the program sleeps in a delay or a retrace wait, spins in a key status
// loop, or reads keys. A second thread pushes them into SDL's queue once the program waits; a
// hooked interrupt 9 records each scan byte the machine got (the DOS queue gets nothing then),
// or, unhooked, the DOS reads take the characters.
enum class BurstWait { delay, retrace, key_status, key_read };
BurstWait burst_wait;
std::atomic<bool> waiting{false};
std::vector<std::uint8_t> scans;

constexpr SDL_Scancode burst_keys[] = {SDL_SCANCODE_A, SDL_SCANCODE_S, SDL_SCANCODE_D, SDL_SCANCODE_F,
                                       SDL_SCANCODE_J, SDL_SCANCODE_K, SDL_SCANCODE_L, SDL_SCANCODE_SPACE,
                                       SDL_SCANCODE_1, SDL_SCANCODE_2};
constexpr std::uint8_t burst_makes[] = {0x1E, 0x1F, 0x20, 0x21, 0x24, 0x25, 0x26, 0x39, 0x02, 0x03};
constexpr char burst_chars[] = "asdfjkl 12";
constexpr int burst_rounds = 5;  // 50 keys, 100 events

void record_scan() { scans.push_back(pc::inp(0x60)); }

int take_a_burst(int, char**) {
  const std::uint64_t give_up_us = pc::current().now_us() + 20000000;
  if (burst_wait == BurstWait::key_read) {
    waiting = true;
    for (int i = 0; i < burst_rounds * 10; ++i) report.keys.push_back(pc::dos_read_key());
    return 0;
  }
  const pc::InterruptHandler saved = pc::get_vector(9);
  pc::set_vector(9, record_scan);
  waiting = true;
  while (scans.size() < burst_rounds * 20 && pc::current().now_us() < give_up_us) {
    switch (burst_wait) {
      case BurstWait::delay: pc::delay(10); break;
      case BurstWait::retrace:
        while (pc::inp(0x3DA) & 0x08) {
        }
        while (!(pc::inp(0x3DA) & 0x08)) {
        }
        break;
      default: pc::dos_key_status(); break;
    }
  }
  pc::set_vector(9, saved);
  return 0;
}

TEST_F(SdlHostTest, EveryPressAndReleaseOfABurstReachesTheMachineOnceInOrder) {
  std::vector<std::uint8_t> want_scans;
  std::vector<int> want_keys;
  for (int r = 0; r < burst_rounds; ++r)
    for (int k = 0; k < 10; ++k) {
      want_scans.push_back(burst_makes[k]);
      want_scans.push_back(static_cast<std::uint8_t>(burst_makes[k] | 0x80));
      want_keys.push_back(burst_chars[k]);
    }
  for (BurstWait wait : {BurstWait::delay, BurstWait::retrace, BurstWait::key_status, BurstWait::key_read}) {
    const char* what = wait == BurstWait::delay        ? "delay"
                       : wait == BurstWait::retrace    ? "retrace wait"
                       : wait == BurstWait::key_status ? "key status loop"
                                                       : "key read";
    burst_wait = wait;
    waiting = false;
    scans.clear();
    report.keys.clear();
    std::thread person([] {
      while (!waiting) std::this_thread::yield();
      for (int r = 0; r < burst_rounds; ++r)
        for (SDL_Scancode sc : burst_keys) {
          SDL_Event down = key_event(sc, true), up = key_event(sc, false);
          SDL_PushEvent(&down);
          SDL_PushEvent(&up);
        }
    });
    EXPECT_EQ(run(take_a_burst), 0) << what;
    person.join();
    if (wait == BurstWait::key_read)
      EXPECT_EQ(report.keys, want_keys) << what;
    else
      EXPECT_EQ(scans, want_scans) << what;
  }
}

// The viewer from the issue folder: the title, the table of contents, an article, the exit
// question, each screen's key pushed once the screen shows what it should.
struct Step {
  const char* expect;
  SDL_Scancode key;
};
constexpr Step viewer_steps[] = {
    {"Naciśnij dowolny klawisz", SDL_SCANCODE_X},
    {"WSTĘPNIAKI:", SDL_SCANCODE_RETURN},
    {"Przeglądanie atrykułu", SDL_SCANCODE_ESCAPE},
    {"Przejrzenie arta", SDL_SCANCODE_ESCAPE},
    {"Na pewno?", SDL_SCANCODE_RETURN},
};
std::size_t viewer_step = 0;

TEST_F(SdlHostTest, TheViewerRunsFromTheIssueFolderDrivenByKeyEvents) {
  ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(ISSUE_DIR) / "brl1.dat"))
      << "no issue folder at " << ISSUE_DIR;
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(ISSUE_DIR);
  viewer_step = 0;
  host->on_key_wanted([](machine::Machine& m, bool must_wait) {
    // The title asks with key status checks while it animates; the other screens read keys.
    const bool done = viewer_step >= std::size(viewer_steps);
    const std::string screen = machine::screen_text(m);
    if (!done && screen.find(viewer_steps[viewer_step].expect) != std::string::npos) {
      push_key(viewer_steps[viewer_step++].key);
    } else if (must_wait) {
      report.failures.push_back("waiting at step " + std::to_string(viewer_step) + " with the screen:\n" + screen);
      push_quit();
    }
  });
  const int status = run(run_viewer);
  std::filesystem::current_path(previous);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(viewer_step, std::size(viewer_steps));
  EXPECT_EQ(report.failures, std::vector<std::string>{});
}

}  // namespace
