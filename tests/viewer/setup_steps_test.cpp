/*
 * Checks what the viewer's set-up and shutdown leave in the emulated video hardware: font,
 * colours, text cells, cursor and mode. Four tests call the steps by hand, before_main, then
 * startup, then shutdown where it is tested, and close with after_main. The other two hand a key
 * script to run_viewer, which goes through the whole sequence itself. The steps work on globals
 * such as line_text and screen_palette, so their order matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "data/polish_glyphs.h"
#include "kit/palette.h"
#include "machine/rom_font.h"
#include "tests/support/headless_session.h"
#include "tests/support/temp_dir.h"
#include "tests/viewer/screen_fixture.h"
#include "viewer/viewer.h"

namespace {

std::vector<std::uint8_t> numbered_font() {
  std::vector<std::uint8_t> font(4096);
  // Each 16-byte glyph is filled with its own code xor 0xA5, so glyph 0 is all 0xA5 and glyph 1
  // all 0xA4. A glyph loaded into the wrong slot therefore shows.
  for (std::size_t i = 0; i < font.size(); ++i) font[i] = std::uint8_t((i / 16) ^ 0xA5);
  return font;
}

std::vector<std::uint8_t> glyph_of(const test::HeadlessSession& s, int code) {
  const std::uint8_t* g = s.machine.video().font().glyph(std::uint8_t(code));
  return {g, g + 16};
}

TEST(SetupSteps, BuildScreenPaletteThenLoadTheEighteenGlyphsOnly) {
  test::HeadlessSession s;
  pc::text_memory()[0] = 'x';  // the screen as the system handed it over
  std::array<machine::Rgb, 256> dac = s.machine.video().dac().regs();
  before_main();
  EXPECT_EQ(screen_palette.count, 16);
  EXPECT_NE(screen_palette.entries, nullptr);
  for (int c = 0; c < 256; ++c) {
    // A code found at index k of polish_codes must show polish_glyphs[k]. For any other code the
    // search returns the end pointer, and the ROM glyph is wanted: code 65 starts at byte 1040.
    const std::uint8_t* at = std::find(polish_codes, polish_codes + 18, c);
    const std::uint8_t* want = at == polish_codes + 18 ? &machine::rom_font[c * 16] : polish_glyphs[at - polish_codes];
    EXPECT_EQ(glyph_of(s, c), std::vector<std::uint8_t>(want, want + 16)) << c;
  }
  // Nothing else changed: colours, screen, cursor.
  EXPECT_EQ(s.machine.video().dac().regs(), dac);
  EXPECT_EQ(pc::text_memory()[0], 'x');
  EXPECT_EQ(s.machine.video().cursor_shape(), machine::default_cursor_shape);
  after_main();
}

TEST(SetupSteps, StartupLoadsTheFontFileOverThePolishGlyphsButNotCode255) {
  test::TempDir dir(true);
  dir.write("brolik.fnt", numbered_font());
  test::HeadlessSession s;
  before_main();
  startup();
  // Stops at 254, because the file's glyph 255 (all 0x5A) must not be loaded. The next check wants
  // the ROM's there.
  for (int c = 0; c < 255; ++c) EXPECT_EQ(glyph_of(s, c), std::vector<std::uint8_t>(16, std::uint8_t(c ^ 0xA5))) << c;
  EXPECT_EQ(glyph_of(s, 255), std::vector<std::uint8_t>(&machine::rom_font[255 * 16], &machine::rom_font[256 * 16]));
  EXPECT_FALSE(s.machine.video().cursor_visible());
  after_main();
}

TEST(SetupSteps, WithoutAFontFileThePolishGlyphsStay) {
  test::TempDir dir(true);
  test::HeadlessSession s;
  before_main();
  // Taken after before_main, so the copy already holds the Polish glyphs that startup has to leave
  // alone.
  std::array<std::uint8_t, 4096> font = s.machine.video().font().bytes();
  startup();
  EXPECT_EQ(s.machine.video().font().bytes(), font);
  // The screen is cleared to spaces in light grey.
  for (int i = 0; i < 2000; ++i) {
    // A cell is two bytes, character then attribute: cell 81 lies at bytes 162 and 163.
    EXPECT_EQ(pc::text_memory()[2 * i], ' ');
    EXPECT_EQ(pc::text_memory()[2 * i + 1], 0x07);
  }
  after_main();
}

TEST(SetupSteps, TheViewerEndsInTextModeWithTheRomFont) {
  test::TempDir dir(true);
  dir.write("brolik.fnt", numbered_font());
  test::HeadlessSession s("\"x\" Esc Enter");  // past the title, out of the menu, yes
  char arg0[] = "viewer", arg1[] = "--ignored";
  char* argv[] = {arg0, arg1, nullptr};
  EXPECT_EQ(run_viewer(2, argv), 0);
  EXPECT_EQ(s.machine.video().mode(), 3);
  EXPECT_EQ(s.machine.video().font().bytes(), machine::rom_font);
  EXPECT_EQ(s.machine.video().cursor_shape(), machine::default_cursor_shape);
}

TEST(SetupSteps, ShutdownFreesTheLineBufferWhenThereIsOneAndSetsTextMode) {
  for (bool loaded : {false, true}) {
    SCOPED_TRACE(loaded ? "a chunk loaded" : "no chunk loaded");
    test::TempDir dir(true);
    test::write_issue_file("brl1.dat", {{"one", "two"}});
    test::HeadlessSession s;
    before_main();  // the Polish glyphs differ from the ROM font
    startup();
    put_string(0, 0, "left over");
    // Whatever an earlier test left went back to DOS when its session ended.
    line_text = nullptr;
    line_offsets = nullptr;
    if (loaded) {
      ASSERT_EQ(load_chunk(0, 0), 2);
    }
    // Makes sure each pass starts as intended, or the null checks after shutdown would prove
    // nothing.
    ASSERT_EQ(line_text != nullptr, loaded);
    shutdown();
    EXPECT_EQ(line_text, nullptr);
    EXPECT_EQ(line_offsets, nullptr);
    EXPECT_EQ(s.machine.video().mode(), 3);
    // Nine blanks, exactly where "left over" stood.
    EXPECT_EQ(s.row(0, 0, 9), "         ");
    EXPECT_EQ(s.machine.video().font().bytes(), machine::rom_font);
    EXPECT_EQ(s.machine.video().cursor_shape(), machine::default_cursor_shape);
    after_main();
  }
}

TEST(SetupSteps, WithoutAFontFileTheWholeRunShowsTheRomFontWithThePolishLetters) {
  test::TempDir dir(true);
  test::HeadlessSession s("\"x\" Enter Esc F1 \"x\" Esc Enter");
  std::vector<std::array<std::uint8_t, 4096>> fonts;  // at every rest: the title's end, the screens
  // Copies the font at each snapshot, since by the end of the run the ROM font is back.
  s.host.on_snapshot([&](const hosts::headless::Snapshot&) { fonts.push_back(s.machine.video().font().bytes()); });
  char arg0[] = "viewer";
  char* argv[] = {arg0, nullptr};
  EXPECT_EQ(run_viewer(1, argv), 0);
  // Without a minimum count, the loop below would pass on an empty list.
  ASSERT_GE(fonts.size(), 4u);
  std::array<std::uint8_t, 4096> want = machine::rom_font;
  for (int i = 0; i < 18; ++i) std::copy(polish_glyphs[i], polish_glyphs[i] + 16, want.begin() + polish_codes[i] * 16);
  for (std::size_t i = 0; i < fonts.size(); ++i) EXPECT_EQ(fonts[i], want) << i;
  EXPECT_EQ(s.machine.video().mode(), 3);
  EXPECT_EQ(s.machine.video().font().bytes(), machine::rom_font);
}

}  // namespace
