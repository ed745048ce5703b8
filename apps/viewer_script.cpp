// viewer-script [--issue FOLDER] [--time SECONDS] [--max-ms N] [--text] SCRIPT
//
// The viewer on the headless machine in its issue folder, driven by SCRIPT (a file, or - for
// standard input): see hosts/headless/script_runner.h.
#include "hosts/headless/script_runner.h"
#include "viewer/start/issue_folder.h"
#include "viewer/viewer.h"

int main(int argc, char** argv) {
  return hosts::headless::run_script_command("viewer-script", run_viewer, argc, argv, &issue_folder());
}
