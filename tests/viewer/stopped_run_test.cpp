// A run that ends while a screen waits for a key (the script used up, Ctrl-C) leaves what it holds
// to DOS, which takes it all back when the run ends, and the screen as it was. Under the
// sanitizers a leak fails the test binary (an allocation that went past DOS); here the test also
// sees that the program's memory was DOS's to take back and that nothing was drawn on the way out.
#include <array>

#include "kit/dialogs.h"
#include "machine/machine.h"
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
  // Runs the whole viewer until the script stops it; returns how many blocks DOS held then.
  std::size_t run_whole_viewer() {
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
    return session->machine.dos_process().blocks_held();
  }
};

TEST_P(StoppedRun, LeavesItsMemoryToDosAndTheScreenAsItWas) {
  const std::size_t held = run_whole_viewer();
  // The screen palette's buffer, the line buffer and what the screen waited in: all DOS's.
  EXPECT_GE(held, 3u);
  EXPECT_EQ(session->machine.dos_process().files_open(), 0u);
  // The run is over: DOS ends the program, as the session's end does.
  session->machine.dos_process().end();
  EXPECT_EQ(session->machine.dos_process().blocks_held(), 0u);
  // The last rest showed the screen the run ended on; taking the memory back drew nothing over it.
  ASSERT_GE(snaps(), 1u);
  const hosts::headless::Snapshot& last = snap(snaps() - 1);
  for (int r = 0; r < 25; ++r) {
    EXPECT_EQ(last.text[static_cast<std::size_t>(r)], session->row(r)) << "row " << r;
  }
  before_main();  // a program's fresh data, for TearDown's after_main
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
