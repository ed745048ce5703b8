#include "hosts/vt/console_frame.h"

#include <gtest/gtest.h>

#include "hosts/vt/console_font.h"
#include "machine/crt.h"
#include "machine/raster.h"
#include "tests/support/headless_session.h"
#include "tests/support/monitor_cases.h"

namespace {

using hosts::vt::ConsoleScreen;
using hosts::vt::CursorSize;

// The look at the machine in `frame`, with the attribute controller's blink bit as given (no
// program of this system clears it).
machine::MonitorState look_at(const test::HeadlessSession& s, std::uint64_t frame, bool blink_enabled = true) {
  machine::MonitorState look = machine::monitor_state(s.machine.video(), 0, 0, frame);
  if (!blink_enabled) {
    look.blink_enabled = false;
    look.blink_phase = -1;
  }
  return look;
}

struct AttributeCase {
  std::uint8_t attribute;
  bool blink_enabled;
  std::uint64_t frame;  // 3 in the blink's shown half, 20 in its blanked half
  std::uint8_t shown;
  const char* why;
};

TEST(ConsoleFrame, BlinkingCellsAreWrittenAsTheVgaShowsThem) {
  for (const AttributeCase& c : {
           AttributeCase{0x1E, true, 3, 0x1E, "no blink bit: as it is"},
           {0x1E, true, 20, 0x1E, "no blink bit: as it is in either half"},
           {0x9E, true, 3, 0x1E, "the shown half: bit 7 cleared, a dark background"},
           {0x9E, true, 20, 0x11, "the blanked half: the foreground in the background's colour"},
           {0xF4, true, 20, 0x77, "background 7, blanked"},
           {0x9E, false, 3, 0x9E, "blink off: bit 7 is a bright background, as the console shows it"},
           {0x9E, false, 20, 0x9E, "blink off: no phase"},
       }) {
    test::HeadlessSession s;
    pc::text_memory()[0] = 'q';
    pc::text_memory()[1] = c.attribute;
    const std::uint16_t cell = hosts::vt::console_cell(look_at(s, c.frame, c.blink_enabled).cell(0, 0));
    EXPECT_EQ(cell & 0xFF, 'q') << c.why;
    EXPECT_EQ(cell >> 8, c.shown) << c.why;
  }
}

TEST(ConsoleFrame, TheCursorAsTheConsoleSizeNearestItsLines) {
  // The monitor's shapes, each as the console's size covering the most nearly the same lines.
  struct Case {
    std::uint16_t shape;
    CursorSize size;
  };
  for (const Case& c : {Case{0x0607, CursorSize::underline},
                        {0x0707, CursorSize::underline},
                        {0x0E0F, CursorSize::underline},
                        {0x0B0C, CursorSize::lower_third},
                        {0x0A1F, CursorSize::lower_third},
                        {0x000F, CursorSize::block},
                        {0x080F, CursorSize::lower_half},
                        {0x2000, CursorSize::none},
                        {0x0F00, CursorSize::none}})
    EXPECT_EQ(hosts::vt::nearest_cursor_size(machine::cursor_lines(c.shape)), c.size) << std::hex << c.shape;
  // Every shape of the monitor's table that shows lines shows a console cursor, and only those.
  for (const test::CursorShapeCase& c : test::cursor_shape_cases)
    EXPECT_EQ(hosts::vt::nearest_cursor_size(machine::cursor_lines(c.shape)) != CursorSize::none, c.first <= c.last)
        << c.why;
  // The console's own sizes are their lines' nearest.
  for (CursorSize s : {CursorSize::underline, CursorSize::lower_third, CursorSize::lower_half, CursorSize::two_thirds,
                       CursorSize::block})
    EXPECT_EQ(hosts::vt::nearest_cursor_size(hosts::vt::console_cursor_lines(s)), s);
  EXPECT_EQ(hosts::vt::cursor_flash_ms, 114) << "8 frames of 14.268 ms";
}

// What the framebuffer console draws of what it holds in a 9-dot font: each cell's glyph in the
// attribute's foreground (bits 0-3) over its background (bits 4-7, bit 7 bright), each colour the
// console's own number's, as the palette sequences set it.
machine::Image console_picture(const ConsoleScreen& screen, const hosts::vt::ConsoleFont& font) {
  std::uint32_t console_palette[16] = {};
  for (int vga = 0; vga < 16; ++vga) console_palette[hosts::vt::console_colour(vga)] = screen.colours[vga];
  machine::Image img;
  img.width = 720;
  img.height = 400;
  img.rgba.assign(720u * 400 * 4, 0xFF);
  for (int i = 0; i < hosts::vt::screen_cells; ++i) {
    const std::uint8_t code = screen.cells[i] & 0xFF, attr = screen.cells[i] >> 8;
    // The screen buffer keeps the VGA's numbers; the console draws them in its own.
    const std::uint32_t fg = console_palette[hosts::vt::console_colour(attr & 0x0F)];
    const std::uint32_t bg = console_palette[hosts::vt::console_colour(attr >> 4)];
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 9; ++x) {
        const std::uint8_t* row = &font.data[(static_cast<std::size_t>(code) * hosts::vt::kd_font_glyph_rows + y) * 2];
        const bool on = x < 8 ? (row[0] >> (7 - x)) & 1 : row[1] >> 7;
        const std::uint32_t c = on ? fg : bg;
        std::uint8_t* p = &img.rgba[((static_cast<std::size_t>(i / 80) * 16 + y) * 720 + (i % 80) * 9 + x) * 4];
        p[0] = static_cast<std::uint8_t>(c >> 16);
        p[1] = static_cast<std::uint8_t>(c >> 8);
        p[2] = static_cast<std::uint8_t>(c);
      }
  }
  return img;
}

TEST(ConsoleFrame, WhatTheConsoleDrawsIsTheRaster) {
  test::HeadlessSession s;
  s.machine.set_cursor_shape(0x2000);
  // Every character in every attribute somewhere, blinking ones among them, line graphics with
  // their ninth dot, and a changed colour.
  std::uint8_t* text = pc::text_memory();
  for (int i = 0; i < hosts::vt::screen_cells; ++i) {
    text[i * 2] = static_cast<std::uint8_t>(i * 7);
    text[i * 2 + 1] = static_cast<std::uint8_t>(i / 3);
  }
  pc::outp(0x3C8, 20);
  for (std::uint8_t v : {0x01, 0x22, 0x33}) pc::outp(0x3C9, v);
  for (std::uint64_t frame : {std::uint64_t{3}, std::uint64_t{20}}) {
    s.machine.advance_to(machine::crt::frame_start_us(frame));
    const machine::MonitorState look = machine::monitor_state(s.machine);
    EXPECT_TRUE(look.seen().blink);
    const machine::Image want = machine::render(look);
    const machine::Image got =
        console_picture(hosts::vt::console_screen(look), hosts::vt::console_font(s.machine.video().font(), 9));
    long differ = 0;
    for (int y = 0; y < 400; ++y)
      for (int x = 0; x < 720; ++x) differ += got.rgb(x, y) != want.rgb(x, y);
    EXPECT_EQ(differ, 0) << "frame " << frame;
  }
}

// Sets text colour `colour`'s DAC register (the default palette's) to `rgb`.
void set_colour(int colour, machine::Rgb rgb) {
  static constexpr std::uint8_t register_of[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
  pc::outp(0x3C8, register_of[colour]);
  for (std::uint8_t v : {rgb.r, rgb.g, rgb.b}) pc::outp(0x3C9, v);
}

TEST(ConsoleFrame, ACellIsWrittenAgainWhenItOrOneOfItsColoursChanged) {
  test::HeadlessSession s;
  std::uint8_t* text = pc::text_memory();
  text[0 * 2 + 1] = 0x14;  // in the VGA's numbers: red (4) on blue (1)
  text[1 * 2 + 1] = 0x41;
  text[2 * 2 + 1] = 0x07;
  text[5 * 2 + 1] = 0x02;  // green, which becomes colour 10 set to the same green
  set_colour(10, {0, 0x2A, 0});
  s.machine.set_cursor_shape(0x0607);
  pc::set_bios_data(machine::bda_cursor_col, 6);  // in its on half
  pc::set_bios_data(machine::bda_cursor_row, 0);
  machine::ChangeTracker changes;
  changes.update(machine::monitor_state(s.machine));
  const ConsoleScreen before = hosts::vt::console_screen(changes.state());
  text[5 * 2 + 1] = 0x0A;
  set_colour(4, {0x3F, 0x3F, 0x3F});
  set_colour(2, {0x3F, 0, 0x3F});
  text[3 * 2] = 'x';
  s.machine.advance_to(machine::crt::frame_start_us(machine::crt::cursor_half_frames));  // its off half
  changes.update(machine::monitor_state(s.machine));
  const ConsoleScreen now = hosts::vt::console_screen(changes.state());
  struct Case {
    int cell;
    bool write;
    const char* why;
  };
  for (const Case& c : {Case{0, true, "its foreground changed"},
                        {1, true, "its background changed"},
                        {2, false, "neither of its colours changed"},
                        {3, true, "its character changed"},
                        {4, false, "nothing of it changed"},
                        {5, true, "it looks the same, but the colour the console holds it in changed"},
                        {6, false, "the cursor's phase changed its picture, not what the console holds"}})
    EXPECT_EQ(hosts::vt::cell_needs_writing(changes, before, now.colours, c.cell, now.cells[c.cell]), c.write) << c.why;
  EXPECT_FALSE(changes.cell_changed(5, 0)) << "colour 10 shows what colour 2 showed";
  EXPECT_TRUE(changes.cell_changed(6, 0)) << "the cursor went off";
}

TEST(ConsoleFrame, TheCursorWhereTheBiosKeepsIt) {
  test::HeadlessSession s;
  s.machine.set_cursor_shape(0x0607);
  pc::set_bios_data(machine::bda_cursor_col, 12);
  pc::set_bios_data(machine::bda_cursor_row, 5);
  EXPECT_EQ(hosts::vt::console_cursor(machine::monitor_state(s.machine)),
            (hosts::vt::ConsoleCursor{true, 12, 5, CursorSize::underline}));
  pc::set_bios_data(machine::bda_cursor_row, 25);  // past the screen: none to show
  EXPECT_FALSE(hosts::vt::console_cursor(machine::monitor_state(s.machine)).shown);
}

}  // namespace
