// The viewer's title in the terminal host on a pseudo-terminal whose reader takes 4 KB a
// second, against one that reads everything at once: the title's animations take the same time on
// the machine's clock as on the headless machine (the program never waits for the terminal), and
// the last screen the slow terminal shows is the machine's. Prints the figures for docs/testing.md.
// And on one whose answer to the start-up question comes a second late: the title starts on time
// all the same, and goes on in what the answer says once it has come.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <vterm.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "hosts/headless/headless.h"
#include "hosts/terminal/terminal_host.h"
#include "machine/host.h"
#include "machine/machine.h"
#include "machine/pc.h"
#include "machine/session.h"
#include "tests/hosts/terminal/protocol/recorded_answers.h"
#include "tests/hosts/terminal/slow_link/pty_reader.h"
#include "tests/support/scoped_env.h"
#include "viewer/screens.h"
#include "viewer/viewer.h"

namespace {

// The title's two timed parts on a machine's clock: from the start to its first key check (the
// fade-in), and from the check that found the key to its end (the fade-out and the sweep).
struct TitleTimes {
  std::uint64_t fade_in_us = 0, closing_us = 0;
};

TitleTimes headless_title() {
  hosts::headless::Headless host(hosts::headless::parse_script("\"x\""));
  machine::Machine m(host);
  pc::Session session(m);
  before_main();
  startup();
  const std::uint64_t start = m.now_us();
  title_screen();
  const std::uint64_t end = m.now_us();
  after_main();
  // The key was queued at the first key check, so that check is where the closing starts.
  TitleTimes t;
  t.fade_in_us = (63 + 63) * 10000 + 200000;
  t.closing_us = end - start - t.fade_in_us;
  return t;
}

// Passes the machine's calls on to the terminal host, noting the machine's clock where the
// program first checks for a key, before the check brings it to the host's clock. The waits
// before it end exactly where the program asked, whatever the host's load; the check then takes
// the host's time, which a loaded host may have carried some milliseconds further.
class Watched : public machine::Host {
 public:
  explicit Watched(hosts::terminal::TerminalHost& inner) : inner_(inner) {}
  void wait_until(machine::Machine& m, std::uint64_t until_us) override { inner_.wait_until(m, until_us); }
  void key_check(machine::Machine& m) override {
    if (!first_check_us) first_check_us = m.now_us();
    inner_.key_check(m);
  }
  void wait_for_key(machine::Machine& m) override { inner_.wait_for_key(m); }
  void speaker_changed(machine::Machine& m, std::uint32_t hz) override { inner_.speaker_changed(m, hz); }
  void console_output(machine::Machine& m, std::string_view bytes) override { inner_.console_output(m, bytes); }

  std::uint64_t first_check_us = 0;

 private:
  hosts::terminal::TerminalHost& inner_;
};

struct Cell {
  std::uint32_t ch;
  VTermColor fg, bg;
};

// What a terminal shows after `bytes` up to the host's leave sequence (begun by its CAN; it
// blanks and ends the alternate screen).
std::vector<Cell> screen_of(const std::string& bytes) {
  std::size_t leave = bytes.rfind("\x18\x1b[?2026l");
  if (leave == std::string::npos) leave = bytes.size();
  std::unique_ptr<VTerm, void (*)(VTerm*)> vt(vterm_new(25, 80), vterm_free);
  vterm_set_utf8(vt.get(), 1);
  VTermScreen* screen = vterm_obtain_screen(vt.get());
  vterm_screen_reset(screen, 1);
  vterm_input_write(vt.get(), bytes.data(), leave);
  std::vector<Cell> cells;
  for (int y = 0; y < 25; ++y)
    for (int x = 0; x < 80; ++x) {
      VTermScreenCell c;
      vterm_screen_get_cell(screen, VTermPos{y, x}, &c);
      vterm_screen_convert_color_to_rgb(screen, &c.fg);
      vterm_screen_convert_color_to_rgb(screen, &c.bg);
      cells.push_back({c.chars[0], c.fg, c.bg});
    }
  return cells;
}

struct TerminalRun {
  TitleTimes machine;  // on the machine's clock
  // How far the host's clock was ahead of the machine's as the title began: the time the host
  // kept the program from running (all but a little forgiven as lag, host_clock.h).
  std::uint64_t behind_at_title_us = 0;
  std::uint64_t real_us = 0;  // the whole title in real time
  std::size_t bytes_during = 0, bytes_all = 0;
  std::vector<Cell> shown;
  std::vector<std::uint8_t> text;  // the machine's text memory at the end
  std::string sent;                // all the terminal read
  std::size_t startup_answered_at = std::string::npos;
};

// A terminal's answer to the start-up question, `delay_ms` after it was asked: the host then asks
// it (as the viewer's start does), and the reader answers it and the status requests.
struct LateStart {
  std::string reply;
  int delay_ms = 0;
};

TerminalRun terminal_title(std::size_t bytes_per_second, const std::optional<LateStart>& late = std::nullopt) {
  int master = -1, slave = -1;
  winsize ws{};
  ws.ws_row = 25;
  ws.ws_col = 80;
  EXPECT_EQ(::openpty(&master, &slave, nullptr, nullptr, &ws), 0);
  ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
  TerminalRun run;
  {
    test::PtyReader reader(master, bytes_per_second, late.has_value(), 0, late ? late->reply : "",
                           late ? late->delay_ms : 0);
    {
      using hosts::terminal::GraphicsRequest, hosts::terminal::TerminalSetup;
      const TerminalSetup setup =
          late ? hosts::terminal::startup_setup(GraphicsRequest::automatic, slave, slave) : TerminalSetup{};
      hosts::terminal::TerminalHost host(setup, slave, slave);
      Watched watched(host);
      machine::Machine m(watched);
      std::uint64_t first_check = 0, last_check = 0;
      host.on_key_wanted([&](machine::Machine& mm, bool) {
        if (!first_check) {
          first_check = mm.now_us();
          // A person presses a key once the prompt is there.
          if (::write(master, "x", 1) != 1) ADD_FAILURE() << "no key written";
        }
        last_check = mm.now_us();
      });
      pc::Session session(m);
      before_main();
      startup();
      const std::uint64_t start = m.now_us();
      const std::uint64_t real_start = host.clock().raw_us();
      run.behind_at_title_us = real_start - std::min(real_start, start);
      title_screen();
      run.real_us = host.clock().raw_us() - real_start;
      run.machine.fade_in_us = watched.first_check_us - start;
      run.machine.closing_us = m.now_us() - last_check;
      run.bytes_during = reader.bytes();
      // The program goes on waiting while the terminal takes the rest: until the reader has taken
      // all there was and two waits in a row sent nothing more (each wait lets the host write,
      // and the one after a drained frame shows the newest picture), at most 30 s.
      std::size_t last = reader.bytes();
      for (int i = 0, quiet = 0; i < 300 && quiet < 2; ++i) {
        m.delay_ms(100);
        const std::size_t now = reader.bytes();
        quiet = now == last && !reader.unread() ? quiet + 1 : 0;
        last = now;
      }
      const std::uint8_t* t = m.video().text_memory();
      run.text.assign(t, t + 4000);
      after_main();
      host.finish();
    }
    // The host gave the terminal back with all it had: the leave sequence comes last.
    EXPECT_TRUE(reader.wait_for("\x1b[?1049l", 30000)) << "the terminal was never given back";
    reader.stop();
    std::string all = reader.all();
    run.bytes_all = all.size();
    if (!late) run.shown = screen_of(all);  // text cells (libvterm 0.1.4 falls over kitty's pictures)
    run.startup_answered_at = reader.startup_answered_at();
    run.sent = std::move(all);
  }
  ::close(slave);
  ::close(master);
  return run;
}

TEST(SlowLink, TheTitleKeepsItsTimeAndEndsOnTheMachinesScreen) {
  const TitleTimes want = headless_title();
  const TerminalRun fast = terminal_title(0);
  const TerminalRun slow = terminal_title(4096);
  std::printf("title on the machine's clock: fade-in %.0f ms, closing %.0f ms (headless %.0f, %.0f)\n",
              slow.machine.fade_in_us / 1000.0, slow.machine.closing_us / 1000.0, want.fade_in_us / 1000.0,
              want.closing_us / 1000.0);
  std::printf("4 KB/s: title %.0f ms in real time, %zu bytes sent meanwhile, %zu in all\n", slow.real_us / 1000.0,
              slow.bytes_during, slow.bytes_all);
  std::printf("unthrottled: title %.0f ms in real time, %zu bytes sent meanwhile, %zu in all\n", fast.real_us / 1000.0,
              fast.bytes_during, fast.bytes_all);

  for (const TerminalRun* run : {&fast, &slow}) {
    SCOPED_TRACE(run == &fast ? "unthrottled" : "4 KB/s");
    // The fade-in is delays only: exact but for where it starts. The closing starts wherever the prompt's pulse was
    // when the key came and has a retrace wait a step: within a pulse step and a frame of the headless. (The first wait
    // starts where the host's clock put the machine's: within a few ms of 0.) Both are on the machine's clock as the
    // program's own waits left it, whatever the host's load.
    EXPECT_GE(run->machine.fade_in_us, want.fade_in_us);
    EXPECT_LE(run->machine.fade_in_us, want.fade_in_us + 5000);
    EXPECT_GE(run->machine.closing_us + 15000, want.closing_us);
    EXPECT_LE(run->machine.closing_us, want.closing_us + 15000);
    // In real time too the program did not wait for the terminal: a write that blocked at 4 KB/s
    // would have held each of the 180 fade steps for a second.
    EXPECT_LT(run->real_us, want.fade_in_us + want.closing_us + 20000000);
  }
  // The slow terminal was sent less: intermediate pictures were dropped.
  EXPECT_LT(slow.bytes_all, fast.bytes_all);
  // The last screen: the unthrottled terminal's, every printable ASCII cell the machine's.
  ASSERT_EQ(slow.shown.size(), fast.shown.size());
  int differ = 0, ascii_wrong = 0;
  for (std::size_t i = 0; i < slow.shown.size(); ++i) {
    const Cell& a = slow.shown[i];
    const Cell& b = fast.shown[i];
    // A space shows no foreground colour: the renderer leaves a blank's as it finds it.
    const bool fg_seen = a.ch != ' ' && a.ch != 0;
    if (a.ch != b.ch || (fg_seen && !vterm_color_is_equal(&a.fg, &b.fg)) || !vterm_color_is_equal(&a.bg, &b.bg))
      ++differ;
    const std::uint8_t byte = slow.text[i * 2];
    if (byte > 0x20 && byte < 0x7F && a.ch != byte) ++ascii_wrong;
  }
  EXPECT_EQ(differ, 0) << "cells where the slow terminal's last screen differs";
  EXPECT_EQ(ascii_wrong, 0) << "ASCII cells not showing the machine's character";
}

// A terminal (kitty, as recorded) whose answer to the start-up question comes a second late, when
// the title is well on its way: the title began on time on the machine's clock (the host did not
// hold the program for the answer) and kept its time; its first frames went out in what the
// environment says, and once the answer came, as kitty's pictures, paced.
TEST(SlowLink, AStartUpAnswerASecondLateHoldsNothingBack) {
  const test::ScopedEnv term("TERM", "xterm-256color"), tmux("TMUX", nullptr), colorterm("COLORTERM", nullptr),
      setting("BROLIK_TRUECOLOR", nullptr), windows("WT_SESSION", nullptr), graphics("BROLIK_GRAPHICS", nullptr);
  const TitleTimes want = headless_title();
  const TerminalRun run = terminal_title(0, LateStart{test::recorded_terminals()[0].reply, 1000});
  std::printf("start-up answer 1 s late: the host's clock %.0f ms ahead as the title began\n",
              run.behind_at_title_us / 1000.0);
  EXPECT_LT(run.behind_at_title_us, 500000u) << "the title waited for the answer";
  EXPECT_GE(run.machine.fade_in_us, want.fade_in_us);
  EXPECT_LE(run.machine.fade_in_us, want.fade_in_us + 5000);
  EXPECT_GE(run.machine.closing_us + 15000, want.closing_us);
  EXPECT_LE(run.machine.closing_us, want.closing_us + 15000);
  ASSERT_NE(run.startup_answered_at, std::string::npos) << "the question was never asked";
  const std::string before = run.sent.substr(0, run.startup_answered_at),
                    after = run.sent.substr(run.startup_answered_at);
  EXPECT_NE(before.find("\x1b[?2026h"), std::string::npos) << "no frame before the answer";
  EXPECT_EQ(before.find("\x1b_Ga=T"), std::string::npos);
  EXPECT_EQ(before.find("\x1b[5n"), std::string::npos);
  EXPECT_NE(after.find("\x1b_Ga=T"), std::string::npos) << "no kitty picture after the answer";
  EXPECT_NE(after.find("\x1b[5n"), std::string::npos) << "not paced after the answer";
}

}  // namespace
