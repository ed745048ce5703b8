// A run that ends while a screen waits for a key (the script used up, Ctrl-C) gives back all it
// holds and leaves the screen as it was. Under the sanitizers a leak fails the test binary; here
// the test also sees that nothing was drawn on the way out and that no global still holds memory.
#include <array>

#include "kit/dialogs.h"
#include "tests/viewer/screen_fixture.h"
#include "viewer/game/game.h"
#include "viewer/screens.h"

namespace {

struct Case {
  const char* name;
  const char* script;
  bool broken;  // ended by Ctrl-C (a DOS break), else by the script's end
};

class StoppedRun : public test::ViewerScreens, public ::testing::WithParamInterface<Case> {
 protected:
  // Runs the whole viewer and gives the text memory as the run left it and as it was at the last rest.
  void run_whole_viewer() {
    start(GetParam().script);
    after_main();  // run_viewer sets the viewer up itself
    char arg0[] = "viewer";
    char* argv[] = {arg0, nullptr};
    bool stopped = false, broken = false;
    try {
      run_viewer(1, argv);
    } catch (const machine::RunStopped& stop) {
      stopped = stop.status == 0;
    } catch (const machine::ProgramBreak&) {
      broken = true;
    }
    EXPECT_EQ(broken, GetParam().broken);
    EXPECT_EQ(stopped, !GetParam().broken);
    before_main();  // for TearDown's after_main
  }
};

TEST_P(StoppedRun, LeavesNothingAllocatedAndTheScreenAsItWas) {
  run_whole_viewer();
  EXPECT_EQ(line_text, nullptr);
  EXPECT_EQ(line_offsets, nullptr);
  EXPECT_EQ(game_window, nullptr);
  // The last rest showed the screen the run ended on; freeing drew nothing over it.
  ASSERT_GE(snaps(), 1u);
  const machine::headless::Snapshot& last = snap(snaps() - 1);
  for (int r = 0; r < 25; ++r) {
    EXPECT_EQ(last.text[static_cast<std::size_t>(r)], session->row(r)) << "row " << r;
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, StoppedRun,
                         ::testing::Values(Case{"InTheReader", "\"x\" End Enter Down",
                                                false},                                  // the scroll bar (100 lines)
                                           Case{"InTheExitDialog", "\"x\" Esc", false},  // the window and its image
                                           Case{"BrokenInTheExitDialog", "\"x\" Esc Ctrl+C", true},  //
                                           Case{"AtTheGamesReadyPrompt", "\"x\" F5", false},       // the game's window
                                           Case{"InTheGamesDialog", "\"x\" F5 Space Esc", false},  //
                                           Case{"BrokenInTheReader", "\"x\" End Enter Ctrl+C", true}),
                         [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

}  // namespace
