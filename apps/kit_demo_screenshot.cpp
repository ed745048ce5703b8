// kit-demo-screenshot [--issue FOLDER] [--time SECONDS] [--max-ms N] [--snap N] [--scale K] [--crop X,Y,W,H] SCRIPT
// OUT.png
//
// A PNG of the kit demo's screen on the headless machine after SCRIPT, through the VGA raster (in
// mode 0x13 the 320x200 picture): see hosts/headless/screenshot_runner.h. The browser test of the demo's
// page takes its reference pictures from it.
#include "hosts/headless/screenshot_runner.h"
#include "kit_demo/kit_demo.h"
#include "viewer/start/issue_folder.h"

int main(int argc, char** argv) {
  return hosts::headless::run_screenshot_command(
      {"kit-demo-screenshot", "the kit demo's", run_kit_demo, nullptr, &issue_folder()}, argc, argv);
}
