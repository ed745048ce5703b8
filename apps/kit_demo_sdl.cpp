// The `kit-demo-sdl` a person runs: the kit's demonstrations in a window, with the VGA's own
// picture.
#include "hosts/start/viewer_start.h"
#include "kit_demo/kit_demo.h"
#include "hosts/sdl/options.h"
#include "hosts/sdl/run.h"

int main(int argc, char** argv) {
  hosts::sdl::WindowCommandLine line = hosts::sdl::take_window_options(argc, argv);
  const hosts::start::ViewerStart start = hosts::start::start_viewer(
      line.argc(), line.argv(), "kit-demo-sdl",
      "The screen kit's demonstrations, over the issue, in a window.\n\n" + hosts::sdl::window_options_help());
  if (start.exit_status) return *start.exit_status;
  if (!line.error.empty()) return hosts::sdl::window_option_error(start.name, line.error);
  return hosts::sdl::run_in_window(start.name.c_str(), "Brolik 7 - zestaw ekranowy", run_kit_demo, line.argc(),
                                   line.argv(), line.window);
}
