#include "hosts/terminal/run.h"

#include <ctime>
#include <exception>
#include <optional>

#include "hosts/start/run_program.h"
#include "hosts/terminal/terminal_frontend.h"
#include "machine/machine.h"

namespace machine::terminal {

std::string environment_help() {
  return "  BROLIK_TRUECOLOR=1   24-bit colour; =0 the 256-colour palette (without it: what the\n"
         "                       terminal says, through COLORTERM, terminfo or its answer)\n"
         "  BROLIK_REPOSITION=1  the cursor placed before every character of uncertain width,\n"
         "                       for terminals that draw some characters wider than others";
}

int run_in_terminal(const char* name, int (*program)(int, char**), int argc, char** argv, ProgramGlyphs glyphs) {
  std::optional<TerminalFrontend> frontend;
  try {
    frontend.emplace(detect_capabilities(), 0, 1, glyphs);
  } catch (const std::exception& e) {
    return report_failure(name, e);
  }
  Machine pc_machine(*frontend);
  pc_machine.set_calendar_base(static_cast<std::uint32_t>(std::time(nullptr)));
  return run_program(
      pc_machine, name, [&] { return program(argc, argv); }, [&] { frontend->finish(); });
}

}  // namespace machine::terminal
