/*
 * Checks the full renderer pixel by pixel: a test writes cells, glyphs, DAC registers or a cursor
 * shape into a headless session, renders the monitor state and reads single dots back. Most tests
 * go through render_at, which names the frame and the cursor cell directly; one renders from the
 * machine itself to cover the BIOS cursor position and the clock. In text mode a cell's top left
 * dot is at column * 9, row * 16, and the striped test glyph makes each dot inside it predictable.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "machine/raster.h"
#include "tests/support/headless_session.h"
#include "tests/support/monitor_cases.h"

namespace {

using machine::Image;

// An 8-dot glyph whose rows alternate all dots on and the leftmost dot alone.
const std::uint8_t test_glyph[16] = {0xFF, 0x80, 0xFF, 0x80, 0xFF, 0x80, 0xFF, 0x80,
                                     0xFF, 0x80, 0xFF, 0x80, 0xFF, 0x80, 0xFF, 0x80};

// A text row is 160 bytes, two for each of 80 cells, with the code first and its attribute after
// it. Column 2 of row 1 is therefore bytes 164 and 165.
void put_cell(int col, int row, std::uint8_t code, std::uint8_t attr) {
  pc::text_memory()[row * 160 + col * 2] = code;
  pc::text_memory()[row * 160 + col * 2 + 1] = attr;
}

// Frame and cursor cell come from the caller, so neither the machine's clock nor the BIOS cursor
// position affects these pictures.
Image render_at(const test::HeadlessSession& s, std::uint64_t frame, int cursor_col = 0, int cursor_row = 0) {
  return machine::render(machine::monitor_state(s.machine.video(), cursor_col, cursor_row, frame));
}

TEST(Raster, SixBitComponentsRoundToEightBits) {
  // The expected values are v * 255 / 63 rounded to nearest. 32 gives 129.5 and 62 gives 250.95,
  // so plain truncation would fail on both.
  const std::pair<int, int> cases[] = {{0, 0}, {1, 4}, {21, 85}, {32, 130}, {42, 170}, {62, 251}, {63, 255}};
  for (auto [v, want] : cases) EXPECT_EQ(machine::dac_to_8bit(std::uint8_t(v)), want) << v;
}

TEST(PixelRect, TheUnionHoldsBothAndAnEmptyOneAddsNothing) {
  using machine::PixelRect;
  struct Case {
    PixelRect a, b, want;
  };
  // The second case spans x 0 to 99 and y 48 to 400, hence 99 by 352. A rectangle of zero width
  // counts as empty even when its position and height are set, so the one at x 200 must not
  // stretch the result.
  const Case cases[] = {
      {{90, 48, 9, 16}, {90, 48, 9, 16}, {90, 48, 9, 16}},
      {{90, 48, 9, 16}, {0, 384, 9, 16}, {0, 48, 99, 352}},
      {{7, 150, 1, 1}, {3, 20, 298, 1}, {3, 20, 298, 131}},
      {{}, {45, 48, 9, 16}, {45, 48, 9, 16}},
      {{45, 48, 9, 16}, {}, {45, 48, 9, 16}},
      {{45, 48, 9, 16}, {200, 0, 0, 16}, {45, 48, 9, 16}},
      {{}, {}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a.united(c.b), c.want) << c.a.x << "," << c.a.y << " " << c.a.w << "x" << c.a.h << " and " << c.b.x
                                       << "," << c.b.y << " " << c.b.w << "x" << c.b.h;
    // The union must not depend on which rectangle it is called on.
    EXPECT_EQ(c.b.united(c.a), c.want);
  }
}

TEST(Raster, TextModeIs720By400WithCellColoursThroughPaletteAndDac) {
  test::HeadlessSession s;
  pc::load_user_font(test_glyph, 1, 'A', 0, 16);
  put_cell(2, 1, 'A', 0x1E);  // yellow on blue
  Image img = render_at(s, 0);
  ASSERT_EQ(img.width, 720);
  ASSERT_EQ(img.height, 400);
  const int x0 = 2 * 9, y0 = 16;
  EXPECT_EQ(img.rgb(x0 + 7, y0 + 0), 0xFFFF55u);  // row 0: every dot on, colour 14 = DAC 62
  EXPECT_EQ(img.rgb(x0 + 0, y0 + 1), 0xFFFF55u);  // row 1: the leftmost dot
  EXPECT_EQ(img.rgb(x0 + 1, y0 + 1), 0x0000AAu);  // and background beside it, colour 1 = DAC 1
  EXPECT_EQ(img.rgb(x0 + 8, y0 + 0), 0x0000AAu);  // the ninth dot of an ordinary code: background
  EXPECT_EQ(img.rgb(0, 0), 0x000000u);            // a space in 0x07

  // Colour 14 shows DAC register 62: changing the register recolours the cell.
  pc::outp(0x3C8, 62);
  // The data port takes red, green and blue in turn, after the index has gone to 0x3C8. The 6-bit
  // 63, 0 and 32 become 255, 0 and 130, which is 0xFF0082.
  for (std::uint8_t v : {63, 0, 32}) pc::outp(0x3C9, v);
  EXPECT_EQ(render_at(s, 0).rgb(x0, y0), 0xFF0082u);
}

TEST(Raster, NinthDotRepeatsTheEighthOnlyForLineGraphics) {
  // The codes sit on both sides of each end of the range 0xC0 to 0xDF, where the ninth dot copies
  // the eighth.
  const std::pair<std::uint8_t, bool> cases[] = {{0xBF, false}, {0xC0, true},  {0xC4, true},
                                                 {0xDF, true},  {0xE0, false}, {0xE9, false}};
  for (auto [code, repeated] : cases) {
    test::HeadlessSession s;
    pc::load_user_font(test_glyph, 1, code, 0, 16);
    put_cell(0, 0, code, 0x0F);
    Image img = render_at(s, 0);
    // Glyph row 0 is 0xFF and row 1 is 0x80, so a copied eighth dot is lit in the first and dark
    // in the second. The second check catches a ninth dot that is simply always lit.
    EXPECT_EQ(img.rgb(8, 0), repeated ? 0xFFFFFFu : 0x000000u) << int(code);  // eighth dot on
    EXPECT_EQ(img.rgb(8, 1), 0x000000u) << int(code);                         // eighth dot off
  }
}

TEST(Raster, BlinkHidesTheForegroundInTheSecondHalfOfA32FramePeriod) {
  test::HeadlessSession s;
  pc::load_user_font(test_glyph, 1, 'B', 0, 16);
  put_cell(0, 0, 'B', 0x9C);  // blinking light red on blue
  // The foreground shows while frame / 16 is even: 15 / 16 is 0 and shown, 16 / 16 is 1 and
  // hidden, 48 / 16 is 3 and hidden.
  const std::pair<std::uint64_t, bool> frames[] = {{0, true},   {15, true}, {16, false},
                                                   {31, false}, {32, true}, {48, false}};
  for (auto [frame, shown] : frames) {
    Image img = render_at(s, frame);
    EXPECT_EQ(img.rgb(3, 0), shown ? 0xFF5555u : 0x0000AAu) << frame;
    EXPECT_EQ(img.rgb(3, 1), 0x0000AAu) << frame;
  }
}

TEST(Raster, BlinkEnabledLeavesBackgroundsToBits4To6) {
  test::HeadlessSession s;
  put_cell(0, 0, ' ', 0xF0);  // background 15 would be white; with blink it is colour 7
  put_cell(1, 0, ' ', 0x70);
  // Frame 20 falls in the hidden half of the blink, so this also shows that blinking leaves the
  // background in place.
  Image img = render_at(s, 20);
  EXPECT_EQ(img.rgb(0, 0), 0xAAAAAAu);
  EXPECT_EQ(img.rgb(9, 0), 0xAAAAAAu);
}

TEST(Raster, CursorShowsOnItsScanLinesEightFramesOnEightOff) {
  test::HeadlessSession s;
  put_cell(5, 3, ' ', 0x0A);
  pc::set_cursor_shape(0x0B0C);
  const int x = 5 * 9, y = 3 * 16;
  for (std::uint64_t frame : {0, 7, 16}) {
    Image img = render_at(s, frame, 5, 3);
    for (int line = 0; line < 16; ++line)
      EXPECT_EQ(img.rgb(x + 4, y + line), line == 11 || line == 12 ? 0x55FF55u : 0u) << frame << " " << line;
    // The cursor fills all nine dots of its cell, the ninth included, although the cell holds a
    // space.
    EXPECT_EQ(img.rgb(x + 8, y + 11), 0x55FF55u);
    EXPECT_EQ(img.rgb(x + 9, y + 11), 0u);  // the next cell has no cursor
  }
  for (std::uint64_t frame : {8, 15, 24}) EXPECT_EQ(render_at(s, frame, 5, 3).rgb(x, y + 11), 0u) << frame;
  pc::set_cursor_shape(0x2000);
  EXPECT_EQ(render_at(s, 0, 5, 3).rgb(x, y + 11), 0u);
}

TEST(Raster, CursorShapesOnASixteenLineCell) {
  for (const test::CursorShapeCase& c : test::cursor_shape_cases) {
    const machine::CursorLines lines = machine::cursor_lines(c.shape);
    // A table entry with first above last stands for a shape that shows nothing. Only any() is
    // checked then, as the exact line numbers carry no meaning.
    if (c.first > c.last) {
      EXPECT_FALSE(lines.any()) << std::hex << c.shape << " " << c.why;
      continue;
    }
    EXPECT_EQ(lines.first, c.first) << std::hex << c.shape << " " << c.why;
    EXPECT_EQ(lines.last, c.last) << std::hex << c.shape << " " << c.why;
  }
}

TEST(Raster, TheCursorsScanLinesAsTheTableHasThem) {
  test::HeadlessSession s;
  put_cell(4, 2, ' ', 0x0E);  // a blank in yellow: only the cursor lights dots
  for (const test::CursorShapeCase& c : test::cursor_shape_cases) {
    pc::set_cursor_shape(c.shape);
    const Image img = render_at(s, 0, 4, 2);
    for (int line = 0; line < 16; ++line) {
      // For an entry with first above last no line meets both conditions, so the whole cell must
      // stay dark.
      const bool lit = line >= c.first && line <= c.last;
      EXPECT_EQ(img.rgb(4 * 9 + 3, 2 * 16 + line), lit ? 0xFFFF55u : 0u)
          << std::hex << c.shape << std::dec << " line " << line << " " << c.why;
    }
  }
}

TEST(Raster, BlinkAndCursorPhasesAsTheTableHasThem) {
  test::HeadlessSession s;
  pc::load_user_font(test_glyph, 1, 'B', 0, 16);
  put_cell(0, 0, 'B', 0x9C);  // blinking light red on blue
  put_cell(1, 0, ' ', 0x0E);  // the cursor's cell
  // Blink and cursor sit in neighbouring cells of one picture, so a renderer that mixed up their
  // 16-frame and 8-frame halves would fail here.
  pc::set_cursor_shape(0x0B0C);
  for (const test::PhaseCase& p : test::phase_cases) {
    const Image img = render_at(s, p.frame, 1, 0);
    EXPECT_EQ(img.rgb(3, 0), p.blink_shown ? 0xFF5555u : 0x0000AAu) << p.frame;
    EXPECT_EQ(img.rgb(9 + 3, 11), p.cursor_on ? 0xFFFF55u : 0u) << p.frame;
  }
}

TEST(Raster, MachineRenderTakesTheCursorFromTheBiosAndTheFrameFromTheClock) {
  test::HeadlessSession s;
  put_cell(7, 2, ' ', 0x0F);
  s.machine.bios_data()[0x50] = 7;
  s.machine.bios_data()[0x51] = 2;  // default cursor 0x0607: lines 13-14
  EXPECT_EQ(machine::render(s.machine).rgb(7 * 9, 2 * 16 + 13), 0xFFFFFFu);
  // The 120 ms must end within frames 8 to 15; a delay reaching frame 16 would find the cursor lit
  // again.
  pc::delay(8 * 15);  // past frame 8: the cursor's off phase
  EXPECT_EQ(machine::render(s.machine).rgb(7 * 9, 2 * 16 + 13), 0u);
}

TEST(Raster, Mode13IsTheFrameBufferThroughTheDac) {
  test::HeadlessSession s;
  pc::set_video_mode(0x13);
  // Offset 63999 is the last pixel of the 320x200 picture, so a wrong row length or a short copy
  // would miss it.
  pc::frame_buffer()[199 * 320 + 319] = 200;
  pc::outp(0x3C8, 200);
  for (std::uint8_t v : {21, 42, 63}) pc::outp(0x3C9, v);
  Image img = render_at(s, 0);
  ASSERT_EQ(img.width, 320);
  ASSERT_EQ(img.height, 200);
  EXPECT_EQ(img.rgb(319, 199), 0x55AAFFu);
  EXPECT_EQ(img.rgb(0, 0), 0u);
}

}  // namespace
