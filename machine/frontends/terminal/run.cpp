#include "machine/frontends/terminal/run.h"

#include <cstdio>
#include <ctime>
#include <exception>
#include <optional>
#include <string>

#include "machine/machine.h"
#include "machine/pc.h"
#include "machine/frontends/terminal/terminal_frontend.h"

namespace machine::terminal {

int run_in_terminal(const char* name, int (*program)(int, char**), int argc, char** argv) {
  std::optional<TerminalFrontend> frontend;
  try {
    frontend.emplace();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", name, e.what());
    return 1;
  }
  Machine pc_machine(*frontend);
  pc_machine.set_calendar_base(static_cast<std::uint32_t>(std::time(nullptr)));
  int status = 0;
  std::optional<std::string> failure;
  {
    pc::Session session(pc_machine);
    try {
      status = program(argc, argv);
    } catch (const ProgramBreak&) {
      // DOS's break handling ended the program; the host's shells report that as 128 + SIGINT.
      status = 130;
    } catch (const RunStopped& stop) {
      status = stop.status;
    } catch (const std::exception& e) {
      failure = e.what();
      status = 1;
    }
  }
  frontend->finish();
  if (failure) std::fprintf(stderr, "%s: %s\n", name, failure->c_str());
  if (status == 130) std::fprintf(stderr, "%s: przerwano klawiszami Ctrl-C\n", name);
  return status;
}

}  // namespace machine::terminal
