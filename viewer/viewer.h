// The viewer's spine: start-up, the screens in their order, shut-down.
#pragma once

namespace viewer {
// The original's main routine. The host's own main belongs to each executable's host, which
// calls run_viewer.
int main();
}  // namespace viewer

void startup();
void shutdown();

// What the program's start-up code did around main: the set-up steps before it, main, and the
// exit step after it. Arguments are ignored, as the viewer ignored its command line.
int run_viewer(int argc, char** argv);
// The set-up steps (screen_palette built, then the Polish glyphs loaded) and the exit step
// (screen_palette destroyed) that run_viewer runs around main.
void before_main();
void after_main();
