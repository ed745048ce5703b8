// The `viewer-sdl` a person runs: the magazine in a window, with the VGA's own picture and the
// speaker's sound.
#include "machine/frontends/sdl/run.h"
#include "viewer/viewer.h"

int main(int argc, char** argv) {
  return machine::sdl::run_in_window("viewer-sdl", "Brolik 7", run_viewer, argc, argv);
}
