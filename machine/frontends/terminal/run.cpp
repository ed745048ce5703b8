/*
 * Runs a program on a machine shown in the terminal and returns its exit status. The frontend is
 * built first, in a try of its own, so a failure there is reported before a machine exists.
 * run_program then receives the program and the frontend's finish as two callbacks.
 */
#include "machine/frontends/terminal/run.h"

#include <cstdio>
#include <ctime>
#include <exception>
#include <optional>

#include "machine/frontends/run_program.h"
#include "machine/frontends/terminal/terminal_frontend.h"
#include "machine/machine.h"

namespace machine::terminal {

int run_in_terminal(const char* name, int (*program)(int, char**), int argc, char** argv, ProgramGlyphs glyphs) {
  // The optional lets the frontend be built inside the try and still outlive the machine that
  // refers to it.
  std::optional<TerminalFrontend> frontend;
  try {
    frontend.emplace(detect_capabilities(), 0, 1, glyphs);
  } catch (const std::exception& e) {
    return report_failure(name, e);
  }
  Machine pc_machine(*frontend);
  pc_machine.set_calendar_base(static_cast<std::uint32_t>(std::time(nullptr)));
  const int status = run_program(pc_machine, name, [&] { return program(argc, argv); }, [&] { frontend->finish(); });
  // The end after a break, said on the terminal given back, in the magazine's language.
  if (status == 130) std::fprintf(stderr, "%s: przerwano klawiszami Ctrl-C\n", name);
  return status;
}

}  // namespace machine::terminal
