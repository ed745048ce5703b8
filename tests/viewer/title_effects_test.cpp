#include "data/background_pattern.h"
#include "kit/keys.h"
#include "tests/support/expected_screen.h"
#include "tests/viewer/screen_fixture.h"
#include "viewer/menu.h"
#include "viewer/screens.h"

namespace {

using test::ViewerScreens;

TEST_F(ViewerScreens, TitleKeyDuringTheFadesEndsThePulseAtOnceAndIsUsedUp) {
  // The key comes at once, long before the pulse; the first poll of the pulse takes it, so the
  // prompt's colour never leaves black.
  auto& s = start("\"x\" wait 2 snap");
  clear_screen();
  title_screen();
  // Fades in (2 x 63 steps of 10 ms), 200 ms, no pulse, fade-out (63 x 10 ms), then the sweep.
  ASSERT_GE(snaps(), 1u);
  const auto& during_fade_out = snap(0);
  EXPECT_EQ(text(during_fade_out, 13, 29, 24), "Naciśnij dowolny klawisz");
  EXPECT_EQ(attr(during_fade_out, 29, 13), 0x0F);
  EXPECT_EQ(during_fade_out.dac[63], (machine::Rgb{0, 0, 0}));
  EXPECT_EQ(poll_key(), 0);  // used up: nothing reaches the menu
  EXPECT_EQ(key_code, 'x');
  EXPECT_GE(s.now_ms(), 63 * 10 * 3 + 200u);
  EXPECT_LE(s.now_ms(), 63 * 10 * 3 + 200u + 52 * 16);
}

TEST_F(ViewerScreens, TitlePulsesThePromptUntilAKey) {
  auto& s = start("wait 1600 snap wait 1000 \"x\"");
  clear_screen();
  title_screen();
  ASSERT_GE(snaps(), 1u);
  const auto& pulsing = snap(0);
  EXPECT_GT(pulsing.dac[63].r, 0);
  EXPECT_EQ(pulsing.dac[62], (machine::Rgb{62, 0, 0}));  // the name faded in to red
  EXPECT_EQ(pulsing.dac[60], (machine::Rgb{0, 62, 0}));  // the issue number to green
  EXPECT_EQ(test::snap_text(pulsing, 15, 44, 2), "██");  // issue_logo at (39, 15)
  EXPECT_EQ(test::snap_attr(pulsing, 44, 15), 0x0C);
  EXPECT_EQ(test::snap_text(pulsing, 13, 29, 8), "Naciśnij");
  EXPECT_GT(s.now_ms(), 2600u);
}

TEST_F(ViewerScreens, TitleSweepLeavesRedPatternEverywhereAndTheTitleLine) {
  auto& s = start("\"x\"");
  clear_screen();
  title_screen();
  for (int r = 1; r < 25; ++r)
    for (int c = 0; c < 80; ++c) ASSERT_EQ(s.attr(c, r), 0x0C) << c << "," << r;
  EXPECT_EQ(s.row(0).substr(0, 11), "  Brolik #7");
  EXPECT_EQ(s.attr(2, 0), 0x1E);  // the highlighted name
  EXPECT_EQ(s.attr(0, 0), 0x1D);
  EXPECT_EQ(s.machine.video().dac().reg(60), (machine::Rgb{63, 0, 0}));
  EXPECT_EQ(s.machine.video().dac().reg(62), (machine::Rgb{63, 63, 0}));
  EXPECT_EQ(s.machine.video().dac().reg(63), (machine::Rgb{63, 63, 63}));
  EXPECT_EQ(s.ch(0, 1), background_pattern[0]);
  EXPECT_EQ(s.ch(0, 24), ' ');  // row 24 keeps its blank, in red now
}

TEST_F(ViewerScreens, TitleWholeScreenWhilePulsingAndAfterTheSweep) {
  auto& s = start("wait 1600 snap wait 100 \"x\"");
  clear_screen();
  title_screen();
  ASSERT_GE(snaps(), 1u);

  // Pulsing: the two pictures without their spaces and the prompt, on the cleared screen.
  EXPECT_TRUE(test::shows(snap(0), "viewer/screens/title.txt"));
  // After the sweep: the pattern on rows 1-23, every cell in 0x0C, and the title line on row 0.
  EXPECT_TRUE(test::shows(hosts::headless::take_snapshot(s.machine, 0, "end"), "viewer/screens/title_swept.txt"));
}

TEST_F(ViewerScreens, FillBackgroundCyclesAcrossRowsAndLeavesRowsZeroAndTwentyFour) {
  auto& s = start("");
  text_attr = 0x4F;
  put_string(0, 0, "top");
  put_string(0, 24, "bottom");
  fill_background(0x01);
  EXPECT_EQ(s.row(0, 0, 3), "top");
  EXPECT_EQ(s.attr(0, 0), 0x4F);
  EXPECT_EQ(s.row(24, 0, 6), "bottom");
  EXPECT_EQ(s.attr(10, 24), 0x07);
  for (int r = 1; r <= 23; ++r)
    for (int c = 0; c < 80; ++c) {
      ASSERT_EQ(s.ch(c, r), background_pattern[((r - 1) * 80 + c) % 7]) << c << "," << r;
      ASSERT_EQ(s.attr(c, r), 0x01);
    }
  EXPECT_EQ(s.ch(0, 1), 128);
  EXPECT_EQ(s.ch(0, 2), 131);
  EXPECT_EQ(s.ch(0, 3), 32);
  EXPECT_EQ(text_attr, 0x01);
}

TEST_F(ViewerScreens, WipeInBringsBackTheSavedMenuExactlyInFiftyTwoFrames) {
  auto& s = start("");
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 80; ++c) {
      text_attr = static_cast<std::uint8_t>(r * 3 + c);
      put_char(static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(r),
               static_cast<std::uint8_t>(33 + (r * 80 + c) % 90));
    }
  save_cells(0, 0, 80, 25, menu_image);
  std::vector<std::uint8_t> want(pc::text_memory(), pc::text_memory() + 4000);
  text_attr = 0x70;
  fill_chars(0, 0, 79, 24, '#');
  fill_attrs(0, 0, 79, 24, 0x70);
  std::uint64_t t0 = s.machine.now_us();
  wipe_in();
  EXPECT_TRUE(std::equal(want.begin(), want.end(), pc::text_memory()));
  // 52 steps, each a retrace wait and 1 ms: about one step a frame.
  double frames = static_cast<double>(s.machine.now_us() - t0) / 14268.0;
  EXPECT_GT(frames, 50.0);
  EXPECT_LT(frames, 53.5);
}

// The title screen as written down beside the tests: while its prompt pulses, in a whole run of
// the viewer, and after its sweep.
TEST_F(ViewerScreens, TitleAsWrittenWhilePulsing) {
  run_whole_viewer("wait 1600 snap wait 100 \"x\" Esc Enter");
  const auto& pulsing = snap(0);
  ASSERT_EQ(pulsing.why, "snap");
  EXPECT_TRUE(test::shows(pulsing, "viewer/screens/title.txt"));
  EXPECT_EQ(pulsing.dac[62], (machine::Rgb{62, 0, 0}));  // the name in red
  EXPECT_EQ(pulsing.dac[60], (machine::Rgb{0, 62, 0}));  // the issue number in green
}

TEST_F(ViewerScreens, TitleAsWrittenAfterTheSweep) {
  auto& s = start("\"x\"");
  clear_screen();
  title_screen();
  EXPECT_TRUE(test::shows(hosts::headless::take_snapshot(s.machine, 0, "end"), "viewer/screens/title_swept.txt"));
}

}  // namespace
