// The `viewer-sdl` a person runs: the magazine in a window, with the VGA's own picture and the
// speaker's sound.
#include "hosts/sdl/options.h"
#include "hosts/sdl/run.h"
#include "hosts/start/folder_start.h"
#include "viewer/start/issue_folder.h"
#include "viewer/viewer.h"

int main(int argc, char** argv) {
  hosts::sdl::WindowCommandLine line = hosts::sdl::take_window_options(argc, argv);
  const hosts::start::FolderStart start =
      hosts::start::start_in_folder(line.argc(), line.argv(), "viewer-sdl",
                                    "The magazine in a window, with its sound.\n\n" + hosts::sdl::window_options_help(),
                                    magazine_folder(), hosts::sdl::window_options_synopsis);
  if (start.exit_status) return *start.exit_status;
  if (!line.error.empty()) return hosts::sdl::window_option_error(start.name, line.error);
  return hosts::sdl::run_in_window(start.name.c_str(), "Brolik 7", run_viewer, line.argc(), line.argv(), line.window,
                                   start.typed_keys);
}
