// animation [--issue FOLDER] [--time SECONDS] [--max-ms N] [--hold MS] SCRIPT OUT.png
//
// An animated PNG of the viewer on the headless machine: every snapshot the script's run takes
// (as viewer-script takes them) is a frame of the VGA raster's picture, shown until the next
// snapshot's time; the last one for --hold ms (default 2000) before the animation starts again.
// See hosts/headless/animation_runner.h.
#include "hosts/headless/animation_runner.h"
#include "viewer/start/issue_folder.h"
#include "viewer/viewer.h"

int main(int argc, char** argv) {
  return hosts::headless::run_animation_command({"animation", "the viewer's", run_viewer, &issue_folder()}, argc, argv);
}
