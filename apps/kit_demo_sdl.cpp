// The `kit-demo-sdl` a person runs: the kit's demonstrations in a window, with the VGA's own
// picture.
#include "hosts/sdl/options.h"
#include "hosts/sdl/run.h"
#include "hosts/start/folder_start.h"
#include "kit_demo/kit_demo.h"
#include "viewer/start/issue_folder.h"

// Takes the window's own options off the command line, starts in the issue's folder with what is
// left, and runs the kit demo in a window unless the start already settled the exit status.
int main(int argc, char** argv) {
  hosts::sdl::WindowCommandLine line = hosts::sdl::take_window_options(argc, argv);
  const hosts::start::FolderStart start = hosts::start::start_in_folder(
      line.argc(), line.argv(), "kit-demo-sdl",
      "The screen kit's demonstrations, over the issue, in a window.\n\n" + hosts::sdl::window_options_help(),
      issue_folder(), hosts::sdl::window_options_synopsis);
  if (start.exit_status) return *start.exit_status;
  // Reported only now because the message needs the name the start found; a start that ends the
  // program therefore wins over a bad window option.
  if (!line.error.empty()) return hosts::sdl::window_option_error(start.name, line.error);
  return hosts::sdl::run_in_window(start.name.c_str(), "Brolik 7 - zestaw ekranowy", run_kit_demo, line.argc(),
                                   line.argv(), line.window);
}
