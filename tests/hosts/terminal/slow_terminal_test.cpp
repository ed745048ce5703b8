// The terminal host on a pseudo-terminal that nobody reads for a while: the program's time
// goes on (no write ever blocks it), and once the terminal reads again it shows the newest
// picture, checked through libvterm.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>
#include <vterm.h>

#include <memory>
#include <string>

#include "hosts/terminal/terminal_host.h"
#include "machine/machine.h"
#include "tests/support/poll_until.h"

namespace {

// Every cell of the screen one letter, with a colour that changes with it: each frame rewrites
// the whole screen.
void fill(machine::Machine& m, int i) {
  std::uint8_t* t = m.video().text_memory();
  for (int c = 0; c < machine::text_columns * machine::text_rows; ++c) {
    t[c * 2] = static_cast<std::uint8_t>('A' + i % 26);
    t[c * 2 + 1] = static_cast<std::uint8_t>(((i + c) % 7) << 4 | 0x0F);  // white on 7 backgrounds
  }
}

TEST(SlowTerminal, ATerminalThatDoesNotReadNeverHoldsTheProgramUpAndThenShowsTheNewest) {
  int master = -1, slave = -1;
  winsize ws{};
  ws.ws_row = 25;
  ws.ws_col = 80;
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, &ws), 0);
  ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
  std::string sent;
  {
    hosts::terminal::TerminalHost host(hosts::terminal::TerminalSetup{}, slave, slave);
    machine::Machine m(host);
    // A second of whole-screen changes, many times what the terminal's buffer holds.
    for (int i = 0; i < 100; ++i) {
      fill(m, i);
      m.delay_ms(10);
    }
    EXPECT_EQ(m.now_us(), 1000000u);
    // Real time, but a generous bound: a write that blocked would never have come back at all.
    EXPECT_LT(host.clock().raw_us(), 20000000u);
    fill(m, 7);  // the newest picture: all H
    // The terminal reads again: the rest of the frame it was slow to take, then the newest.
    for (int i = 0; i < 50; ++i) {
      sent += test::available_bytes(master);
      m.delay_ms(20);
    }
    sent += test::available_bytes(master);
    host.finish();
  }
  sent += test::available_bytes(master);
  ::close(slave);
  ::close(master);

  // What the terminal shows just before the host gave it back: the bytes up to the leave
  // sequence (which blanks and ends the alternate screen), begun by its CAN.
  const std::size_t leave = sent.rfind("\x18\x1b[?2026l");
  ASSERT_NE(leave, std::string::npos);
  std::unique_ptr<VTerm, void (*)(VTerm*)> vt(vterm_new(25, 80), vterm_free);
  vterm_set_utf8(vt.get(), 1);
  VTermScreen* screen = vterm_obtain_screen(vt.get());
  vterm_screen_reset(screen, 1);
  vterm_input_write(vt.get(), sent.data(), leave);
  int wrong = 0;
  for (int y = 0; y < 25; ++y)
    for (int x = 0; x < 80; ++x) {
      VTermScreenCell cell;
      vterm_screen_get_cell(screen, VTermPos{y, x}, &cell);
      if (cell.chars[0] != 'H') ++wrong;
    }
  EXPECT_EQ(wrong, 0) << "cells not showing the newest picture";
}

}  // namespace
