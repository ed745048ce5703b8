// The window's command line: --scale N (or --scale=N) from 1 to 8, --fullscreen, --help, and a
// message for anything else.
#include "machine/frontends/sdl/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Takes the arguments by value, so the strings can be changed and their memory lasts through the
// call. The program name goes in before any pointer is taken: inserting it later could move the
// strings and leave argv pointing at their old places.
machine::sdl::Options parse(std::vector<std::string> args) {
  args.insert(args.begin(), "viewer-sdl");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  return machine::sdl::parse_options(static_cast<int>(argv.size()), argv.data());
}

struct Case {
  std::vector<std::string> args;
  // 0 stands for no scale given, which is outside the 1 to 8 that the option accepts.
  int scale;
  bool fullscreen;
  bool help;
  std::string error;
};

TEST(WindowOptions, TakeScaleFullScreenAndHelpAndNameWhatIsWrong) {
  const std::vector<Case> cases = {
      {{}, 0, false, false, ""},
      {{"--scale", "3"}, 3, false, false, ""},
      {{"--scale=1"}, 1, false, false, ""},
      {{"--scale", "8", "--fullscreen"}, 8, true, false, ""},
      {{"--fullscreen"}, 0, true, false, ""},
      {{"--help"}, 0, false, true, ""},
      {{"--scale", "0"}, 0, false, false, "--scale takes a whole number from 1 to 8, not '0'"},
      {{"--scale=9"}, 0, false, false, "--scale takes a whole number from 1 to 8, not '9'"},
      {{"--scale", "2x"}, 0, false, false, "--scale takes a whole number from 1 to 8, not '2x'"},
      {{"--scale="}, 0, false, false, "--scale takes a whole number from 1 to 8, not ''"},
      {{"--scale"}, 0, false, false, "--scale needs a number"},
      {{"-f"}, 0, false, false, "unknown option '-f'"},
      {{"--fullscreen", "extra"}, 0, true, false, "unknown option 'extra'"},
  };
  for (const Case& c : cases) {
    const machine::sdl::Options o = parse(c.args);
    // The first case has no arguments, so args[0] cannot be read there.
    const std::string what = c.args.empty() ? "(none)" : c.args[0];
    EXPECT_EQ(o.error, c.error) << what;
    // After an expected error only the message counts; the scale, fullscreen and help values in
    // those rows are not compared.
    if (!c.error.empty()) continue;
    EXPECT_EQ(o.window.scale, c.scale) << what;
    EXPECT_EQ(o.window.fullscreen, c.fullscreen) << what;
    EXPECT_EQ(o.help, c.help) << what;
  }
}

TEST(WindowOptions, UsageNamesTheProgramAndEveryOption) {
  const std::string u = machine::sdl::usage("viewer-sdl");
  // A search backwards from position 0 can match only at the very start, so this checks how the
  // text begins.
  EXPECT_EQ(u.rfind("usage: viewer-sdl [--scale N] [--fullscreen]\n", 0), 0u) << u;
  EXPECT_NE(u.find("--fullscreen  start full screen"), std::string::npos) << u;
  EXPECT_EQ(u.back(), '\n');
}

}  // namespace
