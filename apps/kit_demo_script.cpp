// kit-demo-script [--issue FOLDER] [--time SECONDS] [--max-ms N] [--text] SCRIPT
//
// The kit demo in its issue folder on the headless machine, driven by SCRIPT (a file, or - for
// standard input): see hosts/headless/script_runner.h.
#include "hosts/headless/script_runner.h"
#include "kit_demo/kit_demo.h"
#include "viewer/start/issue_folder.h"

int main(int argc, char** argv) {
  return hosts::headless::run_script_command("kit-demo-script", run_kit_demo, argc, argv, &issue_folder());
}
