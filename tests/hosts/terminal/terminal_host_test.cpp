// The terminal host's wakes while a program waits for a key: for the phase changes of what the
// terminal shows (the cursor, a blinking cell that can be seen) and for nothing else, in text
// cells and in both picture modes; and its text frames as they reach the terminal, each part
// synchronized output once. On a pseudo-terminal, with a host clock the test holds: each frame is
// looked at by a key status check at its first microsecond, and the host is asked when it must
// wake next.
#include "hosts/terminal/terminal_host.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "machine/crt.h"
#include "machine/machine.h"
#include "tests/support/poll_until.h"

namespace {

using hosts::terminal::GraphicsMode;
using machine::crt::frame_at;
using machine::crt::frame_start_us;

// A terminal host that tells the test when it would wake next.
class WakingHost : public hosts::terminal::TerminalHost {
 public:
  using TerminalHost::TerminalHost;
  std::uint64_t wake_after(const machine::Machine& m) const { return next_wake_us(m); }
};

// Both sides of a pseudo-terminal of 100x30 cells of 9x16 pixels, for the test's run.
class Pty {
 public:
  Pty() {
    winsize ws{};
    ws.ws_row = 30;
    ws.ws_col = 100;
    ws.ws_xpixel = 900;
    ws.ws_ypixel = 480;
    if (::openpty(&master_, &slave_, nullptr, nullptr, &ws) == 0)
      ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
  }
  ~Pty() {
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
  }
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;

  bool open() const { return master_ >= 0 && slave_ >= 0; }
  int slave() const { return slave_; }
  // Takes what the host wrote, so that its output never waits.
  void drain() const { (void)test::available_bytes(master_); }
  std::string read() const { return test::available_bytes(master_); }

 private:
  int master_ = -1, slave_ = -1;
};

struct WakeCase {
  const char* what;
  GraphicsMode mode;
  std::uint16_t cursor_shape;
  std::uint8_t attr;     // of the letter at the cursor's place, the screen's top left
  std::uint64_t period;  // frames from one wake to the next; 0: the host never wakes
};

const WakeCase wake_cases[] = {
    {"text cells, no cursor, nothing blinking", GraphicsMode::text, 0x2000, 0x07, 0},
    {"kitty, no cursor, nothing blinking", GraphicsMode::kitty, 0x2000, 0x07, 0},
    {"sixel, no cursor, nothing blinking", GraphicsMode::sixel, 0x2000, 0x07, 0},
    {"text cells, the cursor", GraphicsMode::text, 0x0607, 0x07, 8},
    {"kitty, the cursor", GraphicsMode::kitty, 0x0607, 0x07, 8},
    {"sixel, the cursor", GraphicsMode::sixel, 0x0607, 0x07, 8},
    {"text cells, a blinking letter", GraphicsMode::text, 0x2000, 0x87, 16},
    {"kitty, a blinking letter", GraphicsMode::kitty, 0x2000, 0x87, 16},
    {"text cells, a blinking blank grey on grey: no blink to see", GraphicsMode::text, 0x2000, 0xF7, 0},
};

TEST(TerminalHostWakes, ForThePhasesOfWhatTheTerminalShowsAndNothingElse) {
  constexpr std::uint64_t frames = 64;
  for (const WakeCase& c : wake_cases) {
    SCOPED_TRACE(c.what);
    Pty pty;
    ASSERT_TRUE(pty.open());
    std::uint64_t host_us = 0;
    hosts::terminal::TerminalSetup setup;
    setup.graphics = c.mode;
    WakingHost host(setup, pty.slave(), pty.slave(), {}, hosts::realtime::HostClock([&host_us] { return host_us; }));
    machine::Machine m(host);
    m.set_cursor_shape(c.cursor_shape);
    m.video().text_memory()[0] = 'A';
    m.video().text_memory()[1] = c.attr;
    std::vector<std::uint64_t> woken;  // the frames the host wakes for, each once
    for (std::uint64_t frame = 0; frame < frames; ++frame) {
      host_us = frame_start_us(frame);
      m.dos_key_status();  // the host looks at this frame, as a program's key check lets it
      pty.drain();
      const std::uint64_t wake = host.wake_after(m);
      if (wake == hosts::realtime::never) continue;
      EXPECT_GT(wake, m.now_us()) << "frame " << frame;
      if (woken.empty() || woken.back() != frame_at(wake)) woken.push_back(frame_at(wake));
    }
    std::vector<std::uint64_t> expected;
    for (std::uint64_t f = c.period; c.period && f <= frames; f += c.period) expected.push_back(f);
    EXPECT_EQ(woken, expected);
  }
}

// Text frames as they reach the terminal: each part the output pacer sends is bracketed once as
// synchronized output, opened by its opening and the fill byte and closed; nothing else opens or
// closes one before the session's leave sequence (begun by its CAN).
TEST(TerminalHostOutput, EachPartIsSynchronizedOutputOnce) {
  constexpr std::uint64_t frames = 8;
  Pty pty;
  ASSERT_TRUE(pty.open());
  std::uint64_t host_us = 0;
  std::string sent;
  {
    WakingHost host(hosts::terminal::TerminalSetup{}, pty.slave(), pty.slave(), {},
                    hosts::realtime::HostClock([&host_us] { return host_us; }));
    machine::Machine m(host);
    for (std::uint64_t frame = 0; frame < frames; ++frame) {
      host_us = frame_start_us(frame);
      m.video().text_memory()[0] = static_cast<std::uint8_t>('A' + frame);  // a cell anew each frame
      m.dos_key_status();
      sent += pty.read();
    }
    host.finish();
  }
  sent += pty.read();
  const std::size_t leave = sent.rfind("\x18\x1b[?2026l");
  ASSERT_NE(leave, std::string::npos);
  const std::string shown = sent.substr(0, leave);
  const auto count = [&shown](std::string_view what) {
    std::size_t n = 0;
    for (std::size_t at = shown.find(what); at != std::string::npos; at = shown.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("\x1b[?2026h"), frames);
  EXPECT_EQ(count(hosts::terminal::part_begin), frames);
  EXPECT_EQ(count("\x1b[?2026l"), frames);
}

}  // namespace
