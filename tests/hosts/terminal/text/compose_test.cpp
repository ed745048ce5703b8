#include "hosts/terminal/text/compose.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "apps/terminal_glyphs.h"
#include "base/codepage.h"
#include "data/polish_glyphs.h"
#include "hosts/terminal/terminal_host.h"
#include "kit/cells.h"
#include "machine/crt.h"
#include "machine/pc.h"
#include "machine/raster.h"
#include "tests/support/headless_session.h"
#include "tests/support/monitor_cases.h"
#include "tests/support/screen_writes.h"

namespace {

using namespace hosts::terminal;
using machine::crt::frame_start_us;

const TerminalSetup truecolor{.truecolor = true};

// Row y of a frame as UTF-8 text.
std::string text(const Frame& f, int y, int x0 = 0, int count = -1) {
  std::string out;
  if (count < 0) count = f.width - x0;
  for (int x = x0; x < x0 + count; ++x) utf8::append(out, f.at(x, y).ch);
  return out;
}

// The time at which frame n has begun.
std::uint64_t frame_time(std::uint64_t n) { return (n * machine::crt::frame_ns + 999) / 1000; }

class ComposeTest : public ::testing::Test {
 protected:
  ComposeTest() { set_cursor(0); }
  test::HeadlessSession s;
  Composer composer{truecolor, magazine_glyphs()};
};

TEST_F(ComposeTest, TheScreenIsCentredInALargerTerminalWithBlackMargins) {
  text_attr = 0x1E;
  put_string(0, 0, "Brolik");
  text_attr = 0x4F;
  put_string(74, 24, "koniec");
  Frame f = composer.compose(s.machine, 100, 30);
  ASSERT_EQ(f.width, 100);
  ASSERT_EQ(f.height, 30);
  EXPECT_EQ(text(f, 2, 10, 6), "Brolik");
  EXPECT_EQ(text(f, 26, 84, 6), "koniec");
  EXPECT_EQ(f.at(10, 2), make_cell(U'B', rgb_colour(255, 255, 85), rgb_colour(0, 0, 170)));
  EXPECT_EQ(f.at(84, 26), make_cell(U'k', rgb_colour(255, 255, 255), rgb_colour(170, 0, 0)));
  for (auto [x, y] : {std::pair{0, 0}, {9, 2}, {90, 26}, {50, 1}, {50, 27}, {99, 29}})
    EXPECT_EQ(f.at(x, y), make_cell(U' ', no_colour, rgb_colour(0, 0, 0))) << x << "," << y;
}

TEST_F(ComposeTest, ColoursGoThroughTheAttributePaletteAndTheDac) {
  text_attr = 0x06;  // brown: text colour 6 shows DAC register 20
  put_string(0, 0, "x");
  EXPECT_EQ(composer.compose(s.machine, 80, 25).at(0, 0).fg, rgb_colour(170, 85, 0));
  pc::outp(0x3C8, 20);
  for (std::uint8_t v : {63, 0, 63}) pc::outp(0x3C9, v);
  EXPECT_EQ(composer.compose(s.machine, 80, 25).at(0, 0).fg, rgb_colour(255, 0, 255));
}

TEST_F(ComposeTest, Without24BitColourTheNearestOf256) {
  Composer indexed(TerminalSetup{.truecolor = false}, magazine_glyphs());
  text_attr = 0x1F;
  put_string(0, 0, "x");
  const Frame f = indexed.compose(s.machine, 80, 25);
  EXPECT_EQ(f.at(0, 0).fg, indexed_colour(231));  // white
  EXPECT_EQ(f.at(0, 0).bg, indexed_colour(19));   // (0, 0, 170): cube blue 175
  EXPECT_EQ(f.at(1, 0).bg, indexed_colour(16));   // black, never the terminal's default
  EXPECT_EQ(nearest_256(85, 85, 85), 240);        // dark grey from the grey ramp
}

TEST_F(ComposeTest, GlyphsAreShownByTheirIdentity) {
  put_string(0, 0, "Zażółć"_cp);  // code page 852 bytes, with the ROM font still in place
  EXPECT_EQ(text(composer.compose(s.machine, 80, 25), 0, 0, 6), "Za╛óêå");
  for (int i = 0; i < 18; ++i) pc::load_user_font(polish_glyphs[i], 1, polish_codes[i], 0, 16);
  EXPECT_EQ(text(composer.compose(s.machine, 80, 25), 0, 0, 6), "Zażółć");
}

TEST_F(ComposeTest, BlinkingCellsShowForSixteenFramesAndHideForSixteen) {
  text_attr = 0x8C;  // blinking light red on black
  put_string(0, 0, "!");
  text_attr = 0x0C;
  put_string(1, 0, "!");
  const Cell shown = make_cell(U'!', rgb_colour(255, 85, 85), rgb_colour(0, 0, 0));
  const Cell hidden = make_cell(U' ', no_colour, rgb_colour(0, 0, 0));
  for (auto [frame, visible] : {std::pair{0u, true}, {15u, true}, {16u, false}, {31u, false}, {32u, true}}) {
    s.machine.advance_to(frame_time(frame));
    Frame f = composer.compose(s.machine, 80, 25);
    EXPECT_EQ(f.at(0, 0), visible ? shown : hidden) << "frame " << frame;
    EXPECT_EQ(f.at(1, 0), shown) << "frame " << frame;
  }
  EXPECT_TRUE(composer.blinking());
  EXPECT_EQ(composer.next_blink_change_us(frame_time(32)), frame_time(48));
}

TEST_F(ComposeTest, NothingBlinksWhenNoBlinkingCellCanBeSeen) {
  text_attr = 0x88;  // blinking, but dark grey on black: a blank blinks unseen
  put_string(0, 0, " ");
  composer.compose(s.machine, 80, 25);
  EXPECT_FALSE(composer.blinking());
}

TEST_F(ComposeTest, TheCursorIsAnUnderlineBlinkingEveryEightFrames) {
  set_cursor(1);
  text_attr = 0x1A;
  put_string(0, 0, "a");
  s.machine.advance_to(frame_time(1));
  Frame on = composer.compose(s.machine, 80, 25);
  EXPECT_EQ(on.at(0, 0), make_cell(U'a', rgb_colour(85, 255, 85), rgb_colour(0, 0, 170), true));
  EXPECT_TRUE(composer.blinking());
  EXPECT_EQ(composer.next_blink_change_us(frame_time(1)), frame_time(8));
  s.machine.advance_to(frame_time(9));
  EXPECT_FALSE(composer.compose(s.machine, 80, 25).at(0, 0).underline);
}

TEST_F(ComposeTest, TheCursorsShapeAsTheTableHasIt) {
  text_attr = 0x0E;
  put_string(4, 2, "a");
  pc::set_bios_data(0x50, 4);
  pc::set_bios_data(0x51, 2);
  std::uint64_t frame = 0;
  for (const test::CursorShapeCase& c : test::cursor_shape_cases) {
    s.machine.set_cursor_shape(c.shape);
    s.machine.advance_to(frame_time(frame));  // the cursor's on half
    const bool underline = c.terminal == test::TerminalCursor::underline;
    const Frame on = composer.compose(s.machine, 80, 25);
    EXPECT_EQ(on.at(4, 2), make_cell(U'a', rgb_colour(255, 255, 85), rgb_colour(0, 0, 0), underline))
        << std::hex << c.shape << " " << c.why;
    EXPECT_EQ(composer.blinking(), underline) << std::hex << c.shape << " " << c.why;
    s.machine.advance_to(frame_time(frame + 8));  // its off half
    EXPECT_FALSE(composer.compose(s.machine, 80, 25).at(4, 2).underline) << std::hex << c.shape << " " << c.why;
    frame += 16;
  }
}

TEST_F(ComposeTest, BlinkAndCursorPhasesAsTheTableHasThem) {
  text_attr = 0x8C;  // blinking light red on black
  put_string(0, 0, "!");
  text_attr = 0x0E;
  put_string(4, 2, "a");
  pc::set_bios_data(0x50, 4);
  pc::set_bios_data(0x51, 2);
  s.machine.set_cursor_shape(0x0B0C);
  const Cell shown = make_cell(U'!', rgb_colour(255, 85, 85), rgb_colour(0, 0, 0));
  const Cell hidden = make_cell(U' ', no_colour, rgb_colour(0, 0, 0));
  for (const test::PhaseCase& p : test::phase_cases) {
    s.machine.advance_to(frame_time(p.frame));
    const Frame f = composer.compose(s.machine, 80, 25);
    EXPECT_EQ(f.at(0, 0), p.blink_shown ? shown : hidden) << p.frame;
    EXPECT_EQ(f.at(4, 2).underline, p.cursor_on) << p.frame;
    EXPECT_EQ(composer.next_blink_change_us(frame_time(p.frame)), frame_time(p.frame / 8 * 8 + 8)) << p.frame;
  }
}

// The BIOS lets its cursor position reach column 80 (after writing the last column) and row 25;
// the VGA then shows no cursor on the screen, and neither does the terminal: no cell is
// underlined, in the margin or wrapped onto the next row, in either phase.
TEST_F(ComposeTest, ACursorPastTheScreenIsNotShownAsTheVgaShowsNone) {
  set_cursor(1);
  text_attr = 0x1A;
  fill_chars(0, 0, 79, 24, 'x');
  const std::pair<int, int> places[] = {{80, 5}, {80, 24}, {0, 25}, {79, 25}};
  for (const auto& [col, row] : places) {
    SCOPED_TRACE("cursor at column " + std::to_string(col) + ", row " + std::to_string(row));
    pc::set_bios_data(0x50, static_cast<std::uint8_t>(col));
    pc::set_bios_data(0x51, static_cast<std::uint8_t>(row));
    for (const std::uint64_t frame : {1, 9, 17}) {
      s.machine.advance_to(frame_time(frame));
      for (const auto& [w, h] : {std::pair{80, 25}, std::pair{100, 30}}) {
        const Frame f = composer.compose(s.machine, w, h);
        int underlined = 0;
        for (const Cell& c : f.cells) underlined += c.underline;
        EXPECT_EQ(underlined, 0) << w << "x" << h << " at frame " << frame;
      }
      // The VGA's own picture: the same as with the cursor hidden.
      const machine::Image shown = machine::render(s.machine);
      set_cursor(0);
      EXPECT_TRUE(machine::render(s.machine).rgba == shown.rgba) << "the VGA shows a cursor at frame " << frame;
      set_cursor(1);
    }
  }
}

TEST_F(ComposeTest, ASmallTerminalGetsAMessageSayingSo) {
  put_string(0, 0, "tekst");
  Frame f = composer.compose(s.machine, 60, 20);
  ASSERT_EQ(f.width, 60);
  std::string all;
  for (int y = 0; y < 20; ++y) all += text(f, y) + "\n";
  EXPECT_NE(all.find("Ten terminal ma 60x20."), std::string::npos);
  EXPECT_NE(all.find("potrzebuje 80x25"), std::string::npos);
  EXPECT_EQ(all.find("tekst"), std::string::npos);
  // Just wide enough but one row short still is too small.
  EXPECT_NE(text(composer.compose(s.machine, 80, 24), 11).find("80x24"), std::string::npos);
}

// Both lines of the message, each character in one cell and centred by its characters, so the
// Polish letter is one cell of its own and the line sits where its width puts it.
TEST_F(ComposeTest, TheSmallTerminalMessageIsDrawnByCharacterAndCentredByWidth) {
  struct Case {
    int width, height, row;
    std::string line;
  };
  const Case cases[] = {
      {60, 20, 9, std::string(19, ' ') + "Ten terminal ma 60x20." + std::string(19, ' ')},
      {60, 20, 10, std::string(11, ' ') + "Ekran potrzebuje 80x25: powiększ okno." + std::string(11, ' ')},
      {79, 25, 12, std::string(20, ' ') + "Ekran potrzebuje 80x25: powiększ okno." + std::string(21, ' ')},
      {41, 7, 3, " Ekran potrzebuje 80x25: powiększ okno.  "},
      // Narrower than the line: cut after as many characters as there are columns.
      {30, 4, 2, "Ekran potrzebuje 80x25: powięk"},
      {12, 3, 0, "Ten terminal"},
      {12, 3, 1, "Ekran potrze"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " row " + std::to_string(c.row));
    Frame f = composer.compose(s.machine, c.width, c.height);
    EXPECT_EQ(text(f, c.row), c.line);
  }
  Frame f = composer.compose(s.machine, 60, 20);
  EXPECT_EQ(f.at(11 + 28, 10).ch, U'ę');
  EXPECT_EQ(f.at(11 + 29, 10).ch, U'k');
}

TEST_F(ComposeTest, Mode13IsShownAsHalfBlocksScaledToTheTerminal) {
  pc::set_video_mode(0x13);
  pc::outp(0x3C8, 1);
  for (std::uint8_t v : {63, 0, 0, 0, 0, 63}) pc::outp(0x3C9, v);  // 1 red, 2 blue
  std::uint8_t* fb = pc::frame_buffer();
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) fb[y * 320 + x] = y < 100 ? 1 : 2;
  // 80x25: 80x50 pixels hold a 4:3 picture of 66x48 pixels (an even height), centred.
  Frame f = composer.compose(s.machine, 80, 25);
  const Colour red = rgb_colour(255, 0, 0), blue = rgb_colour(0, 0, 255), black = rgb_colour(0, 0, 0);
  EXPECT_EQ(f.at(40, 0), make_cell(U' ', no_colour, red));  // upper and lower pixel alike: a blank
  EXPECT_EQ(f.at(7, 11), make_cell(U' ', no_colour, red));
  EXPECT_EQ(f.at(72, 12), make_cell(U' ', no_colour, blue));
  EXPECT_EQ(f.at(40, 23), make_cell(U' ', no_colour, blue));
  for (auto [x, y] : {std::pair{6, 5}, {73, 5}, {40, 24}})
    EXPECT_EQ(f.at(x, y), make_cell(U' ', no_colour, black)) << "margin " << x << "," << y;
  // 100x50: 100x74 pixels from row 6; pixel rows 36 (red) and 37 (blue) share cell row 6 + 18.
  Frame g = composer.compose(s.machine, 100, 50);
  EXPECT_EQ(g.at(50, 24), make_cell(U'▀', red, blue));
  EXPECT_EQ(g.at(50, 23), make_cell(U' ', no_colour, red));
  EXPECT_EQ(g.at(50, 25), make_cell(U' ', no_colour, blue));
}

// The host's present hands the renderer only the cells the change tracker found changed; the
// bytes are exactly those of rendering the whole composed frame, through changes of every kind,
// in 24-bit colour and in 256 colours (where two DAC colours may be one terminal colour).
TEST(ComposerPresent, SendsWhatRenderingTheWholeFrameSends) {
  struct Step {
    const char* what;
    std::function<void()> change;
    std::uint64_t frame;
    int width, height;
    bool sends;      // whether the terminal is sent anything, in 24-bit colour
    bool sends_256;  // and in 256 colours
  };
  const std::uint8_t glyph[16] = {0x18, 0x3C, 0x66, 0xC3, 0xFF, 0xC3, 0xC3};
  const Step steps[] = {
      {"the first frame", [] { text_attr = 0x1E, put_string(0, 0, "Brolik"); }, 0, 100, 30, true, true},
      {"nothing changed", [] {}, 1, 100, 30, false, false},
      {"a word", [] { text_attr = 0x4F, put_string(70, 24, "koniec"); }, 1, 100, 30, true, true},
      {"a DAC step of yellow to pink", [] { test::set_dac(62, 63, 20, 20); }, 2, 100, 30, true, true},
      {"a DAC step too small for 256 colours", [] { test::set_dac(62, 63, 21, 20); }, 2, 100, 30, true, false},
      {"a blinking word, shown", [] { text_attr = 0x8C, put_string(10, 10, "uwaga"); }, 3, 100, 30, true, true},
      {"its blanked half", [] {}, 16, 100, 30, true, true},
      {"a blinking blank, unseen", [] { text_attr = 0x88, put_string(10, 11, "   "); }, 17, 100, 30, false, false},
      {"its shown half", [] {}, 32, 100, 30, true, true},
      {"the cursor", [] { set_cursor(1), pc::set_bios_data(0x50, 3), pc::set_bios_data(0x51, 0); }, 33, 100, 30, true,
       true},
      {"the cursor moved", [] { pc::set_bios_data(0x50, 4); }, 34, 100, 30, true, true},
      {"the cursor's off half", [] {}, 40, 100, 30, true, true},
      {"a glyph loaded", [&] { pc::load_user_font(glyph, 1, 'B', 0, 16); }, 41, 100, 30, true, true},
      {"a glyph loaded that no cell shows", [&] { pc::load_user_font(glyph, 1, 'Z', 0, 16); }, 41, 100, 30, false,
       false},
      {"a larger terminal", [] {}, 42, 120, 40, true, true},
      {"too small a terminal", [] { put_string(0, 1, "ukryte"); }, 43, 70, 20, true, true},
      {"what it cannot show changes", [] { put_string(0, 2, "ukryte"); }, 44, 70, 20, false, false},
      {"large enough again", [] {}, 45, 80, 25, true, true},
      {"mode 0x13", [] { pc::set_video_mode(0x13); }, 46, 80, 25, true, true},
      {"a band of pixels", [] { std::fill_n(pc::frame_buffer() + 100 * 320, 3200, 4); }, 47, 80, 25, true, true},
      {"the band's colour", [] { test::set_dac(4, 0, 63, 0); }, 48, 80, 25, true, true},
      {"the colour of nothing shown", [] { test::set_dac(99, 0, 63, 0); }, 49, 80, 25, false, false},
      {"text again", [] { pc::set_video_mode(3), text_attr = 0x07, put_string(1, 1, "tekst"); }, 50, 80, 25, true,
       true},
  };
  for (const TerminalSetup& caps : {truecolor, TerminalSetup{.truecolor = false}}) {
    SCOPED_TRACE(caps.truecolor ? "24-bit colour" : "256 colours");
    test::HeadlessSession session;
    set_cursor(0);
    Composer presenting(caps, magazine_glyphs()), whole(caps, magazine_glyphs());
    Renderer to_terminal(caps), reference(caps);
    for (const Step& step : steps) {
      SCOPED_TRACE(step.what);
      step.change();
      session.machine.advance_to(frame_time(step.frame));
      const std::string sent =
          presenting.present(machine::monitor_state(session.machine), step.width, step.height, to_terminal);
      const std::string want = reference.render(whole.compose(session.machine, step.width, step.height));
      EXPECT_EQ(sent, want);
      EXPECT_EQ(!sent.empty(), caps.truecolor ? step.sends : step.sends_256);
      EXPECT_EQ(presenting.blinking(), whole.blinking());
      EXPECT_EQ(presenting.next_blink_change_us(session.machine.now_us()),
                whole.next_blink_change_us(session.machine.now_us()));
    }
  }
}

TEST(FrameStart, IsTheFirstMicrosecondOfItsFrame) {
  for (std::uint64_t n : {1u, 2u, 16u, 70u, 1000u, 123457u}) {
    EXPECT_EQ(machine::crt::frame_at(frame_start_us(n)), n);
    EXPECT_EQ(machine::crt::frame_at(frame_start_us(n) - 1), n - 1);
  }
}

TEST(ConsoleText, ControlsStayControlsAndTheRestIsWhatItShows) {
  EXPECT_EQ(codepage::console_text("Wyj\x98\x63ie\r\n\t\x07\x08"), "Wyjście\r\n\t\x07\x08");
  EXPECT_EQ(codepage::console_text(std::string("\x01\x00\xFE", 3)), "☺■");
}

}  // namespace
