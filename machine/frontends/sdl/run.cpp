#include "machine/frontends/sdl/run.h"

#include <cstdio>
#include <ctime>
#include <exception>
#include <optional>

#include "machine/frontends/sdl/options.h"
#include "machine/frontends/sdl/sdl_frontend.h"
#include "machine/machine.h"
#include "machine/pc.h"

namespace machine::sdl {

int run_on(SdlFrontend& frontend, const char* name, Program program, int argc, char** argv) {
  Machine pc_machine(frontend);
  pc_machine.set_calendar_base(static_cast<std::uint32_t>(std::time(nullptr)));
  pc::Session session(pc_machine);
  try {
    return program(argc, argv);
  } catch (const ProgramBreak&) {
    // DOS's break handling ended the program; the host's shells report that as 128 + SIGINT.
    return 130;
  } catch (const RunStopped& stop) {
    return stop.status;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", name, e.what());
    return 1;
  }
}

int run_in_window(const char* name, const std::string& title, Program program, int argc, char** argv) {
  const Options options = parse_options(argc, argv);
  if (!options.error.empty()) {
    std::fprintf(stderr, "%s: %s\n%s", name, options.error.c_str(), usage(name).c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(usage(name).c_str(), stdout);
    return 0;
  }
  std::optional<SdlFrontend> frontend;
  try {
    frontend.emplace(title, options.window);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", name, e.what());
    return 1;
  }
  if (!frontend->has_sound()) std::fprintf(stderr, "%s: no sound (%s)\n", name, frontend->sound_failure().c_str());
  const int status = run_on(*frontend, name, program, argc > 0 ? 1 : 0, argv);
  // The window goes as the program ends: SDL's closing of its sound takes a tenth of a second more.
  frontend->window().hide();
  return status;
}

}  // namespace machine::sdl
