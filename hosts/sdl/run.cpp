#include "hosts/sdl/run.h"

#include <ctime>
#include <exception>
#include <optional>

#include "hosts/sdl/sdl_frontend.h"
#include "hosts/start/run_program.h"
#include "machine/machine.h"

namespace machine::sdl {

int run_on(SdlFrontend& frontend, const char* name, Program program, int argc, char** argv) {
  Machine pc_machine(frontend);
  pc_machine.set_calendar_base(static_cast<std::uint32_t>(std::time(nullptr)));
  return run_program(pc_machine, name, [&] { return program(argc, argv); });
}

int run_in_window(const char* name, const std::string& title, Program program, int argc, char** argv,
                  const WindowOptions& options) {
  std::optional<SdlFrontend> frontend;
  try {
    frontend.emplace(title, options);
  } catch (const std::exception& e) {
    return report_failure(name, e);
  }
  if (!frontend->window().scale_note().empty())
    std::fprintf(stderr, "%s: %s\n", name, frontend->window().scale_note().c_str());
  frontend->on_no_sound(
      [name](const std::string& why) { std::fprintf(stderr, "%s: no sound (%s)\n", name, why.c_str()); });
  const int status = run_on(*frontend, name, program, argc, argv);
  // The window goes as the program ends: SDL's closing of its sound takes a tenth of a second more.
  frontend->window().hide();
  return status;
}

}  // namespace machine::sdl
