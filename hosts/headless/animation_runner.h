// The animation command, for a program on the headless machine: an animated PNG of its screen,
// each snapshot a script's run takes (as its script runner takes them) a frame of the VGA
// raster's picture. `animation` is the viewer on it (the README's title animation).
#pragma once

#include "hosts/headless/script_runner.h"

namespace hosts::headless {

struct AnimationProgram {
  const char* name;                    // the command's name, where argv[0] gives none
  const char* screen;                  // whose screen, for --help: "the viewer's"
  Program program;                     // run in its folder, as its script runner runs it
  const start::ProgramFolder* folder;  // where it runs (the folder); none: where started
};

// The whole command: `NAME [--issue FOLDER] [--time SECONDS] [--max-ms N] [--hold MS] SCRIPT
// OUT.png`. Each snapshot is shown until the next one's time, the last for --hold ms (default
// 2000) before the animation starts again; a snapshot of a mode of another size than the first
// is left out. Exit status: 0, 1 for a script that cannot be read or a run without snapshots, 2
// for a wrong command line or a run past --max-ms of virtual time.
int run_animation_command(const AnimationProgram& p, int argc, char** argv);

}  // namespace hosts::headless
