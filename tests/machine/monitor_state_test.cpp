// One look at what the monitor shows: two looks compare equal exactly when the monitor would
// show the same picture, and the wake-ups for the blink and cursor phases.
#include "machine/monitor.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "machine/machine.h"
#include "machine/pc.h"
#include "tests/support/headless_session.h"
#include "tests/support/monitor_cases.h"
#include "tests/support/screen_writes.h"

namespace {

using machine::monitor_state;
using machine::next_phase_change_us;
using machine::no_phase_change;
using machine::crt::frame_start_us;
using test::put_cell;

class PresenterTest : public ::testing::Test {
 protected:
  PresenterTest() {
    s.machine.set_cursor_shape(0x2000);  // most cases look at a screen without the cursor
  }
  machine::MonitorState state() const { return monitor_state(s.machine); }
  void at_frame(std::uint64_t n) { s.machine.advance_to(frame_start_us(n)); }

  test::HeadlessSession s;
};

TEST_F(PresenterTest, TheSameScreenIsTheSameState) { EXPECT_EQ(state(), state()); }

TEST_F(PresenterTest, WhatTheScreenShowsIsAChange) {
  const auto before = state();
  pc::text_memory()[0] = 'A';
  const auto after_char = state();
  EXPECT_NE(after_char, before);
  pc::text_memory()[3999] = 0x1F;  // the last cell's attribute
  const auto after_attr = state();
  EXPECT_NE(after_attr, after_char);
  pc::text_memory()[4000] = 'X';  // past the 80x25 screen: not shown
  EXPECT_EQ(state(), after_attr);
}

TEST_F(PresenterTest, FontAndDacChangesAreChanges) {
  const auto before = state();
  const std::uint8_t glyph[16] = {0xFF};
  pc::load_user_font(glyph, 1, 'A', 0, 16);
  const auto after_font = state();
  EXPECT_NE(after_font, before);
  pc::outp(0x3C8, 7);
  for (int i = 0; i < 3; ++i) pc::outp(0x3C9, 0x3F);
  EXPECT_NE(state(), after_font);
}

// The machine's clock only moves on, so each case walks forward through the frames.
TEST_F(PresenterTest, TheBlinkPhaseCountsOnlyWhileACellBlinks) {
  const auto steady = state();
  at_frame(16);
  EXPECT_EQ(state(), steady);  // nothing blinks: the blink phase shows nowhere
  pc::text_memory()[1] = 0x87;
  at_frame(32);
  const auto shown = state();
  at_frame(47);
  EXPECT_EQ(state(), shown);
  at_frame(48);
  EXPECT_NE(state(), shown);  // the blanked half
  at_frame(64);
  EXPECT_EQ(state(), shown);
}

TEST_F(PresenterTest, TheCursorCountsOnlyWhileItIsShown) {
  const auto hidden = state();
  pc::set_bios_data(0x50, 10);  // a hidden cursor moved, and its phase on: nothing to see
  at_frame(8);
  EXPECT_EQ(state(), hidden);

  s.machine.set_cursor_shape(machine::default_cursor_shape);
  at_frame(16);
  const auto on = state();
  EXPECT_NE(on, hidden);
  at_frame(23);
  EXPECT_EQ(state(), on);
  at_frame(24);
  EXPECT_NE(state(), on);  // the off phase
  at_frame(32);
  EXPECT_EQ(state(), on);
  pc::set_bios_data(0x51, 3);
  EXPECT_NE(state(), on);       // moved
  pc::set_bios_data(0x51, 25);  // below the screen: not shown
  const auto below = state();
  at_frame(40);
  EXPECT_EQ(state(), below);
}

TEST_F(PresenterTest, TheCursorsShapeCountsAsTheTableHasIt) {
  pc::set_bios_data(0x50, 4);
  std::uint64_t frame = 0;
  for (const test::CursorShapeCase& c : test::cursor_shape_cases) {
    s.machine.set_cursor_shape(c.shape);
    at_frame(frame);  // the cursor's on half
    const auto on = state();
    at_frame(frame + 8);  // its off half
    const auto off = state();
    const bool shown = c.first <= c.last;
    EXPECT_EQ(on != off, shown) << std::hex << c.shape << " " << c.why;
    EXPECT_EQ(on.cursor_phase, shown ? 0 : -1) << std::hex << c.shape << " " << c.why;
    if (shown) {
      EXPECT_EQ(on.cursor_lines, (machine::CursorLines{c.first, c.last})) << std::hex << c.shape << " " << c.why;
    }
    frame += 16;
  }
}

TEST_F(PresenterTest, ShapesThatCoverTheSameLinesAreTheSamePicture) {
  s.machine.set_cursor_shape(0x0607);  // an 8-line shape, moved to lines 13-14
  const auto emulated = state();
  s.machine.set_cursor_shape(0x0D0E);
  EXPECT_EQ(state(), emulated);
  s.machine.set_cursor_shape(0x0D0F);
  EXPECT_NE(state(), emulated);
  s.machine.set_cursor_shape(0x2000);
  const auto off = state();
  s.machine.set_cursor_shape(0x0F00);  // a start past the end shows nothing either
  EXPECT_EQ(state(), off);
}

TEST_F(PresenterTest, BlinkAndCursorPhasesAsTheTableHasThem) {
  pc::text_memory()[1] = 0x87;
  s.machine.set_cursor_shape(0x0B0C);
  std::vector<std::pair<test::PhaseCase, machine::MonitorState>> seen;
  for (const test::PhaseCase& p : test::phase_cases) {
    at_frame(p.frame);
    seen.emplace_back(p, state());
  }
  for (const auto& [a, state_a] : seen) {
    EXPECT_EQ(state_a.blink_phase, a.blink_shown ? 0 : 1) << a.frame;
    EXPECT_EQ(state_a.cursor_phase, a.cursor_on ? 0 : 1) << a.frame;
    for (const auto& [b, state_b] : seen) {
      const bool same = a.blink_shown == b.blink_shown && a.cursor_on == b.cursor_on;
      EXPECT_EQ(state_a == state_b, same) << a.frame << " " << b.frame;
    }
  }
}

TEST_F(PresenterTest, TheModeAndTheFrameBufferInMode13) {
  const auto text = state();
  pc::set_video_mode(0x13);
  const auto graphics = state();
  EXPECT_NE(graphics, text);
  pc::text_memory()[0] = 'Z';  // text memory is not shown in mode 0x13
  EXPECT_EQ(state(), graphics);
  pc::frame_buffer()[63999] = 4;
  const auto pixel = state();
  EXPECT_NE(pixel, graphics);
  pc::frame_buffer()[64000] = 4;  // past the 320x200 picture
  EXPECT_EQ(state(), pixel);
}

TEST_F(PresenterTest, PhaseChangesWakeTheHostOnlyWhenSomethingShowsThem) {
  EXPECT_EQ(next_phase_change_us(state().seen(), 0), no_phase_change);
  pc::text_memory()[1] = 0x87;
  EXPECT_EQ(next_phase_change_us(state().seen(), 0), frame_start_us(16));
  EXPECT_EQ(next_phase_change_us(state().seen(), frame_start_us(16)), frame_start_us(32));
  s.machine.set_cursor_shape(machine::default_cursor_shape);
  EXPECT_EQ(next_phase_change_us(state().seen(), 0), frame_start_us(8));
  EXPECT_EQ(next_phase_change_us(state().seen(), frame_start_us(9)), frame_start_us(16));
}

// A cursor one scan line high (the shape's start and end both 13) is shown: it blinks, and its
// phase changes wake the host while the program waits for a key.
TEST_F(PresenterTest, AOneScanLineCursorBlinksAndWakesTheHost) {
  pc::set_bios_data(0x50, 20);
  pc::set_bios_data(0x51, 5);
  s.machine.set_cursor_shape(0x0D0D);
  const auto on = state();
  EXPECT_EQ(next_phase_change_us(on.seen(), 0), frame_start_us(8));
  at_frame(8);
  const auto off = state();
  EXPECT_NE(off, on);
  EXPECT_EQ(next_phase_change_us(off.seen(), frame_start_us(8)), frame_start_us(16));
  at_frame(16);
  EXPECT_EQ(state(), on);
  // A shape whose end is above its start shows nothing: no phase, no wake.
  s.machine.set_cursor_shape(0x0E0D);
  EXPECT_EQ(next_phase_change_us(state().seen(), frame_start_us(16)), no_phase_change);
}

// What one cell shows, for each part of the rule: the colours its attribute gives, its blink and
// the cursor in it, in the frame of the look.
TEST(ShownCell, ColoursBlinkAndCursorAsTheMonitorShowsThem) {
  struct Case {
    const char* what;
    std::uint8_t attr;
    std::uint16_t cursor_shape;
    int cursor_col;  // on the cell's row; the cell is column 3
    std::uint64_t frame;
    bool blink_enabled;
    machine::ShownCell want;  // code, fg, bg, blinks, hidden, cursor
  };
  const Case cases[] = {
      {"yellow on blue", 0x1E, 0x2000, 3, 0, true, {'q', 14, 1, false, false, false}},
      {"bit 7 blinks, the background is bits 4-6", 0xF0, 0x2000, 3, 0, true, {'q', 0, 7, true, false, false}},
      {"the blink's blanked half", 0xF0, 0x2000, 3, 16, true, {'q', 0, 7, true, true, false}},
      {"its shown half again", 0x8C, 0x2000, 3, 32, true, {'q', 12, 0, true, false, false}},
      {"blink off: bits 4-7 are the background", 0xF0, 0x2000, 3, 16, false, {'q', 0, 15, false, false, false}},
      {"the cursor in its on half", 0x07, 0x0607, 3, 0, true, {'q', 7, 0, false, false, true}},
      {"the cursor in its off half", 0x07, 0x0607, 3, 8, true, {'q', 7, 0, false, false, false}},
      {"the cursor in another cell", 0x07, 0x0607, 4, 0, true, {'q', 7, 0, false, false, false}},
      {"the cursor switched off", 0x07, 0x2000, 3, 0, true, {'q', 7, 0, false, false, false}},
      {"the cursor over a blanked blink", 0x8A, 0x0B0C, 3, 16, true, {'q', 10, 0, true, true, true}},
  };
  for (const Case& c : cases) {
    test::HeadlessSession s;
    pc::set_cursor_shape(c.cursor_shape);
    put_cell(3, 2, 'q', c.attr);
    machine::MonitorState look = monitor_state(s.machine.video(), c.cursor_col, 2, c.frame);
    if (!c.blink_enabled) {
      // The attribute controller's blink bit off (no program of this system clears it).
      look.blink_enabled = false;
      look.blink_phase = -1;
    }
    const machine::ShownCell got = look.cell(3, 2);
    EXPECT_TRUE(got == c.want) << c.what << ": fg " << int(got.fg) << " bg " << int(got.bg) << " blinks " << got.blinks
                               << " hidden " << got.hidden << " cursor " << got.cursor;
  }
}

TEST(FrameStart, TheFirstMicrosecondOfEachFrame) {
  for (std::uint64_t n : {0ull, 1ull, 7ull, 70ull, 123456ull}) {
    EXPECT_EQ(machine::crt::frame_at(frame_start_us(n)), n);
    if (n > 0) {
      EXPECT_EQ(machine::crt::frame_at(frame_start_us(n) - 1), n - 1);
    }
  }
}

}  // namespace
