// The screenshot command, for any program of the kit on the headless machine: a PNG of what the
// VGA monitor shows after a script, through the raster. `screenshot` is the viewer on it,
// `kit-demo-screenshot` the kit demo.
#pragma once

#include "hosts/headless/script_runner.h"

namespace hosts::headless {

struct ScreenshotProgram {
  const char* name;    // the command's name, where argv[0] gives none
  const char* screen;  // whose screen, for --help: "the viewer's"
  Program program;     // run in its folder, as its script runner runs it
  void (*preview)();   // draws the one screen of --preview; none where the command has none
  // Where it runs (the folder); none: where it is started.
  const start::ProgramFolder* folder;
};

// The whole command: `NAME [--issue FOLDER] [--time SECONDS] [--max-ms N] [--snap N] [--scale K]
// [--crop X,Y,W,H] SCRIPT OUT.png`, and `NAME --preview ... OUT.png` where there is a preview.
// The picture is that of the last snapshot (or of snapshot N, counted from 0 as the script runner
// numbers them), or of the screen after the program's end when the run took none. Exit status: 0,
// 1 for a bad script or snapshot number, 2 for a wrong command line or a run past --max-ms.
int run_screenshot_command(const ScreenshotProgram& p, int argc, char** argv);

}  // namespace hosts::headless
