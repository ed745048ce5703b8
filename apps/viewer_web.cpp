// The `viewer-web` a person opens in a browser: the magazine on the page's canvas, with the
// VGA's own picture and the speaker's sound.
#include "apps/magazine_reading.h"
#include "hosts/web/run.h"
#include "viewer/start/issue_files_check.h"
#include "viewer/viewer.h"

int main(int argc, char** argv) {
  return hosts::web::run_in_page({"viewer-web", run_viewer, &magazine_reading(), issue_file_problems}, argc, argv);
}
