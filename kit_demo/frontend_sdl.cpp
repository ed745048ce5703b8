// The `kit-demo-sdl` a person runs: the kit's demonstrations in a window, with the VGA's own
// picture.
#include "host/viewer_start.h"
#include "kit_demo/kit_demo.h"
#include "machine/frontends/sdl/run.h"

int main(int argc, char** argv) {
  const host::ViewerStart start =
      host::start_viewer(argc, argv, "kit-demo-sdl", "The screen kit's demonstrations, over the issue, in a window.");
  if (start.exit_status) return *start.exit_status;
  return machine::sdl::run_in_window(start.name.c_str(), "Brolik 7 - zestaw ekranowy", run_kit_demo, argc, argv);
}
