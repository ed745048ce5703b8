// screenshot [--issue FOLDER] [--time SECONDS] [--max-ms N] [--snap N] [--scale K] [--crop X,Y,W,H] SCRIPT OUT.png
// screenshot --preview [--issue FOLDER] [--scale K] [--crop X,Y,W,H] OUT.png
//
// Writes a PNG of what the VGA monitor shows of the headless machine.
//
// With a SCRIPT (a file, or - for standard input), the viewer runs in its issue folder as
// viewer-script runs it (the same "end" rule included), and the picture is that of the last
// snapshot (or of snapshot N, counted from 0 as viewer-script numbers them). The viewer ends by setting text mode 3, so
// the screen after its end is shown only when the run took no snapshot at all.
//
// With --preview, the picture is the glyph preview's one screen (glyph_preview/glyph_preview.h):
// the magazine's own glyphs of brolik.fnt, loaded from the issue folder, where the viewer uses them.
//
// --scale K repeats every pixel K times each way; --crop takes a part of the picture first.
// Exit status: 0, 1 for a bad script or snapshot number, 2 for a wrong command line or when the
// run passed --max-ms of virtual time.
#include "glyph_preview/glyph_preview.h"
#include "hosts/headless/screenshot_runner.h"
#include "viewer/start/issue_folder.h"
#include "viewer/viewer.h"

int main(int argc, char** argv) {
  return hosts::headless::run_screenshot_command(
      {"screenshot", "the viewer's", run_viewer, draw_glyph_preview, &issue_folder()}, argc, argv);
}
