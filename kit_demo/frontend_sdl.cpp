// The `kit-demo-sdl` a person runs: the kit's demonstrations in a window, with the VGA's own
// picture.
#include "kit_demo/kit_demo.h"
#include "machine/frontends/sdl/run.h"

int main(int argc, char** argv) {
  return machine::sdl::run_in_window("kit-demo-sdl", "Brolik 7 - zestaw ekranowy", run_kit_demo, argc, argv);
}
