// The window's own options: --scale N (or --scale=N) from 1 to 8, --scale fit and --fullscreen are
// taken out of the command line, everything else is left in order for the program's common start.
#include "hosts/sdl/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Case {
  std::vector<std::string> args;
  int scale;
  bool fullscreen;
  std::vector<std::string> rest;  // after argv[0]
  std::string error;
  bool fit = false;
};

TEST(WindowOptions, AreTakenOutOfTheCommandLineAndWhatIsWrongIsNamed) {
  const std::string bad = "--scale takes a whole number from 1 to 8, or fit, not ";
  const std::vector<Case> cases = {
      {{}, 0, false, {}, ""},
      {{"--scale", "3"}, 3, false, {}, ""},
      {{"--scale=1", "issue"}, 1, false, {"issue"}, ""},
      {{"--help", "--scale", "8", "--fullscreen"}, 8, true, {"--help"}, ""},
      {{"dir", "--fullscreen", "-x"}, 0, true, {"dir", "-x"}, ""},
      {{"--scale", "0"}, 0, false, {}, bad + "'0'"},
      {{"--scale=9"}, 0, false, {}, bad + "'9'"},
      {{"--scale", "2x", "dir"}, 0, false, {"dir"}, bad + "'2x'"},
      {{"--scale="}, 0, false, {}, bad + "''"},
      {{"dir", "--scale"}, 0, false, {"dir"}, "--scale needs a number or fit"},
      // fit: the picture as large as the window holds; the last --scale counts.
      {{"--scale", "fit", "dir"}, 0, false, {"dir"}, "", true},
      {{"--scale=fit", "--fullscreen"}, 0, true, {}, "", true},
      {{"--scale", "fit", "--scale", "3"}, 3, false, {}, "", false},
      {{"--scale", "2", "--scale=fit"}, 0, false, {}, "", true},
      {{"--scale", "FIT"}, 0, false, {}, bad + "'FIT'"},
      // "--" ends the options: what follows, "--" with it, is left for the common start.
      {{"--fullscreen", "--", "--scale", "3"}, 0, true, {"--", "--scale", "3"}, ""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), "viewer-sdl");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    hosts::sdl::WindowCommandLine line = hosts::sdl::take_window_options(static_cast<int>(argv.size()), argv.data());
    const std::string what = c.args.empty() ? "(none)" : c.args[0];
    EXPECT_EQ(line.error, c.error) << what;
    std::vector<std::string> rest;
    ASSERT_EQ(line.argv()[line.argc()], nullptr) << what;
    ASSERT_GE(line.argc(), 1) << what;
    EXPECT_STREQ(line.argv()[0], "viewer-sdl") << what;
    for (int i = 1; i < line.argc(); ++i) rest.push_back(line.argv()[i]);
    EXPECT_EQ(rest, c.rest) << what;
    if (!c.error.empty()) continue;
    EXPECT_EQ(line.window.scale, c.scale) << what;
    EXPECT_EQ(line.window.fullscreen, c.fullscreen) << what;
    EXPECT_EQ(line.window.fit, c.fit) << what;
  }
}

}  // namespace
