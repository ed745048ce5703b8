/*
 * Pins down the exact bytes the renderer sends to turn one frame into the next. A renderer keeps
 * state between calls: the cells it last drew, the colours and underline in force, and where the
 * cursor is. Most tests therefore draw a first frame, drop its bytes, and compare what a second
 * frame adds. The expected strings depend on that order of calls, since the same frame costs
 * different bytes after a different predecessor. The last test composes its frames from an
 * emulated machine instead of building them by hand.
 */
#include "hosts/terminal/text/renderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/terminal_glyphs.h"
#include "hosts/terminal/text/compose.h"
#include "kit/cells.h"
#include "tests/support/headless_session.h"

namespace {

using namespace hosts::terminal;

constexpr Colour white = rgb_colour(255, 255, 255);
constexpr Colour black = rgb_colour(0, 0, 0);
constexpr Colour blue = rgb_colour(0, 0, 170);
constexpr Colour red = rgb_colour(255, 0, 0);

// Attributes reset, cursor home, screen erased. The reset drops any colour in force, so the
// expected strings that start with this set their colours again.
const std::string clear = "\x1b[0m\x1b[H\x1b[2J";

// A frame of ASCII rows in one pair of colours.
Frame text_frame(const std::vector<std::string>& rows, Colour fg = white, Colour bg = black) {
  // The first row sets the width. There must be at least one row, and no later row may be shorter,
  // or rows[y][x] reads past its end. One byte makes one cell, so UTF-8 text would be split up.
  Frame f(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x) f.at(x, y) = make_cell(static_cast<unsigned char>(rows[y][x]), fg, bg);
  return f;
}

// The renderer after it has drawn `first`.
Renderer drawn(const Frame& first, TerminalSetup caps = {}) {
  // For text_frame's default colours this leaves white on black in force, which is why later
  // expected strings don't set them again.
  Renderer r(caps);
  r.render(first);
  return r;
}

// The second row is reached by an explicit move to row 2, with the column left out because it
// defaults to 1.
TEST(Renderer, FirstFrameClearsAndDrawsEveryCellWithEachColourOnce) {
  Renderer r;
  EXPECT_EQ(r.render(text_frame({"ab ", "c d"})), clear + "\x1b[48;2;0;0;0m\x1b[38;2;255;255;255mab \x1b[2Hc d");
  EXPECT_EQ(r.cells_changed(), 6);
}

TEST(Renderer, AStillFrameSendsNothing) {
  Frame f = text_frame({"ab ", "c d"});
  Renderer r = drawn(f);
  EXPECT_EQ(r.render(f), "");
  EXPECT_EQ(r.cells_changed(), 0);
}

TEST(Renderer, OneChangedCellIsOneMoveAndOneCharacter) {
  Renderer r = drawn(text_frame({"abc", "def"}));
  // After the last column the cursor's place is not known: a full move.
  EXPECT_EQ(r.render(text_frame({"abc", "deX"})), "\x1b[2;3HX");
  EXPECT_EQ(r.render(text_frame({"Xbc", "deX"})), "\x1b[HX");
  EXPECT_EQ(r.render(text_frame({"XYc", "deX"})), "Y");  // the cursor is there already
  EXPECT_EQ(r.render(text_frame({"XYc", "ZeX"})), "\x1b[2HZ");
}

// Lengths in bytes decide. Skipping three unchanged cells by writing them costs 3, against 4 for
// ESC[6G; at four cells both cost 4 and the move wins. From column 3 to 11, ESC[8C is 4 bytes and
// ESC[11G is 5; to column 16, ESC[13C and ESC[16G tie at 5 and the absolute form is sent.
TEST(Renderer, CursorMovesAreTheShortest) {
  struct Case {
    const char* what;
    std::vector<std::string> before, after;
    std::string bytes;
  };
  const Case cases[] = {
      {"adjacent: no move", {"abcdefgh"}, {"aBCdefgh"}, "\x1b[;2HBC"},
      {"one unchanged cell: written again", {"abcdefgh"}, {"aBcDefgh"}, "\x1b[;2HBcD"},
      {"three unchanged cells: written again", {"abcdefgh"}, {"aBcdeFgh"}, "\x1b[;2HBcdeF"},
      {"four unchanged cells: a move is as short", {"abcdefgh"}, {"aBcdefGh"}, "\x1b[;2HB\x1b[7GG"},
      {"far on the row: CUF beats CHA", {"abcdefghijklmnopq"}, {"aBcdefghijKlmnopq"}, "\x1b[;2HB\x1b[8CK"},
      {"as far with as many digits: CHA", {"abcdefghijklmnopq"}, {"aBcdefghijklmnoPq"}, "\x1b[;2HB\x1b[16GP"},
      {"the same column lower down: CUD", {"abc", "def", "ghi"}, {"Abc", "def", "gHi"}, "\x1b[HA\x1b[2BH"},
      {"another row and column: CUP", {"abc", "def", "ghi"}, {"aBc", "def", "Ghi"}, "\x1b[;2HB\x1b[3HG"},
  };
  // A new renderer for each case, so no cursor position carries over from the one before.
  for (const Case& c : cases) {
    Renderer r = drawn(text_frame(c.before));
    EXPECT_EQ(r.render(text_frame(c.after)), c.bytes) << c.what;
  }
}

TEST(Renderer, OnlyTheColoursThatChangeAreSent) {
  Frame before = text_frame({"abcd"});
  Renderer r = drawn(before);
  Frame after = before;
  after.at(1, 0) = make_cell(U'B', red, black);  // foreground only
  after.at(2, 0) = make_cell(U'C', red, blue);   // and then the background
  after.at(3, 0) = make_cell(U' ', red, blue);   // a blank: no foreground needed
  EXPECT_EQ(r.render(after), "\x1b[;2H\x1b[38;2;255;0;0mB\x1b[48;2;0;0;170mC ");
}

// The block becomes a space on red, its own foreground, so the background changes twice and no 38
// sequence appears.
TEST(Renderer, CellsInTheDarkNeedNoForeground) {
  // A blank, a full block, and text drawn in its own background all come out as spaces.
  Frame f(3, 1);
  f.at(0, 0) = make_cell(U' ', red, blue);
  f.at(1, 0) = make_cell(U'█', red, blue);
  f.at(2, 0) = make_cell(U'x', blue, blue);
  Renderer r;
  EXPECT_EQ(r.render(f), clear + "\x1b[48;2;0;0;170m \x1b[48;2;255;0;0m \x1b[48;2;0;0;170m ");
}

// Both cells share background 16, so it is sent once and only the foreground changes between them.
TEST(Renderer, IndexedColoursFor256ColourTerminals) {
  Frame f(2, 1);
  f.at(0, 0) = make_cell(U'a', indexed_colour(231), indexed_colour(16));
  f.at(1, 0) = make_cell(U'b', indexed_colour(196), indexed_colour(16));
  Renderer r(TerminalSetup{.truecolor = false});
  EXPECT_EQ(r.render(f), clear + "\x1b[48;5;16m\x1b[38;5;231ma\x1b[38;5;196mb");
}

// Underline goes off with code 24 rather than a full reset, which would lose the colours too.
TEST(Renderer, UnderlineOnAndOff) {
  Frame before = text_frame({"abc"});
  Renderer r = drawn(before);
  Frame after = before;
  after.at(1, 0) = make_cell(U'b', white, black, true);
  EXPECT_EQ(r.render(after), "\x1b[;2H\x1b[4mb");
  // The cursor is past that cell now: one step back.
  EXPECT_EQ(r.render(before), "\x1b[D\x1b[24mb");
}

TEST(Renderer, NonAsciiGlyphsAreSentAsUtf8) {
  Renderer r = drawn(text_frame({"abc"}));
  Frame after = text_frame({"abc"});
  after.at(0, 0) = make_cell(U'ą', white, black);
  after.at(1, 0) = make_cell(U'═', white, black);
  EXPECT_EQ(r.render(after), "\x1b[Hą═");
}

// The move to column 2 is absolute, so it lands correctly even if the terminal drew the letter two
// columns wide. The ASCII cells after it need no move.
TEST(Renderer, TheAmbiguousWidthFallbackMovesAfterEveryNonAsciiGlyph) {
  Frame f = text_frame({"a b"});
  f.at(0, 0) = make_cell(U'ą', white, black);
  Renderer r(TerminalSetup{.reposition_after_non_ascii = true});
  EXPECT_EQ(r.render(f), clear + "\x1b[48;2;0;0;0m\x1b[38;2;255;255;255mą\x1b[;2H b");
}

TEST(Renderer, ANewSizeOrAnInvalidatedShadowRedrawsEverything) {
  Renderer r = drawn(text_frame({"ab"}));
  const std::string full = clear + "\x1b[48;2;0;0;0m\x1b[38;2;255;255;255mab";
  r.invalidate();
  EXPECT_EQ(r.render(text_frame({"ab"})), full);
  EXPECT_EQ(r.render(text_frame({"abc"})), clear + "\x1b[48;2;0;0;0m\x1b[38;2;255;255;255mabc");
}

// Attributes 0x1E and 0x0E share foreground 14, while 0x17 uses 7. The first render must come
// before the palette change, so that the second has the old colours to differ from.
TEST(Renderer, ADacChangeResendsExactlyTheCellsDrawnInThatColour) {
  test::HeadlessSession s;
  text_attr = 0x1E;  // yellow on blue
  put_string(0, 0, "Yellow words on blue");
  text_attr = 0x17;
  put_string(0, 1, "grey words on blue");
  text_attr = 0x0E;
  put_string(0, 2, "yellow words on black");
  Composer composer(TerminalSetup{}, magazine_glyphs());
  Renderer r;
  r.render(composer.compose(s.machine, 80, 25));
  // Text colour 14 shows DAC register 0x3E: make it darker.
  pc::outp(0x3C8, 0x3E);
  // Red, green and blue in turn, 6 bits each. 0x20 widens to 8 bits as 32 * 4 + 32 / 16 = 130, the
  // value looked for below.
  for (std::uint8_t v : {0x20, 0x20, 0x00}) pc::outp(0x3C9, v);
  const std::string bytes = r.render(composer.compose(s.machine, 80, 25));
  // Blanks show no foreground, so they don't count as changed: 17 letters in the first text and 18
  // in the second make 35.
  int yellow_letters = 0;
  for (const char* text : {"Yellow words on blue", "yellow words on black"})
    for (const char* p = text; *p; ++p) yellow_letters += *p != ' ';
  EXPECT_EQ(r.cells_changed(), yellow_letters);
  EXPECT_NE(bytes.find("\x1b[38;2;130;130;0m"), std::string::npos);
  EXPECT_EQ(bytes.find("grey"), std::string::npos);
}

}  // namespace
