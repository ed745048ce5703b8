#include "hosts/terminal/run.h"

#include <exception>
#include <optional>

#include "hosts/start/run_program.h"
#include "hosts/terminal/terminal_frontend.h"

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
  return run_on_host(*frontend, host_calendar_time(), name, program, argc, argv,
                     [&](int, const std::string*) { frontend->finish(); });
}

}  // namespace machine::terminal
