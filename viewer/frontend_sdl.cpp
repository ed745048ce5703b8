// The `viewer-sdl` a person runs: the magazine in a window, with the VGA's own picture and the
// speaker's sound.
#include "host/viewer_start.h"
#include "machine/frontends/sdl/run.h"
#include "viewer/viewer.h"

int main(int argc, char** argv) {
  const host::ViewerStart start =
      host::start_viewer(argc, argv, "viewer-sdl", "The magazine in a window, with its sound.");
  if (start.exit_status) return *start.exit_status;
  return machine::sdl::run_in_window(start.name.c_str(), "Brolik 7", run_viewer, argc, argv);
}
