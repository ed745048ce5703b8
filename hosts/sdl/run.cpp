#include "hosts/sdl/run.h"

#include <exception>
#include <optional>

#include "hosts/start/run_program.h"
#include "hosts/sdl/sdl_frontend.h"

namespace machine::sdl {

int run_on(SdlFrontend& frontend, const char* name, Program program, int argc, char** argv) {
  return run_on_host(frontend, host_calendar_time(), name, program, argc, argv);
}

int run_in_window(const char* name, const std::string& title, Program program, int argc, char** argv,
                  const WindowOptions& options) {
  std::optional<SdlFrontend> frontend;
  try {
    frontend.emplace(title, options);
  } catch (const std::exception& e) {
    return report_failure(name, e);
  }
  frontend->on_no_sound(
      [name](const std::string& why) { std::fprintf(stderr, "%s: no sound (%s)\n", name, why.c_str()); });
  const int status = run_on(*frontend, name, program, argc, argv);
  // The window goes as the program ends: SDL's closing of its sound takes a tenth of a second more.
  frontend->window().hide();
  return status;
}

}  // namespace machine::sdl
