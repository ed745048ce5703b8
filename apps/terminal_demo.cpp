// terminal-demo [--pid-file PATH]
//
// The terminal demo (terminal_demo/) in the terminal it is started from, for the end-to-end tests
// and the idle benchmark, and for a person to try the terminal host.

#include <cstring>
#include <string>

#include "apps/terminal_glyphs.h"
#include "hosts/start/command_line.h"
#include "hosts/terminal/run.h"
#include "terminal_demo/terminal_demo.h"

int main(int argc, char** argv) {
  hosts::start::Command command;
  command.name = hosts::start::program_name(argc > 0 ? argv[0] : nullptr, "terminal-demo");
  command.synopsis = command.name + " [--pid-file FILE]";
  command.details =
      "A small program on the terminal host: known text and colours, the keys it reads shown\n"
      "on the screen, g a mode 0x13 picture, Esc to leave.\n\n"
      "  --pid-file FILE  writes the process id into FILE first\n"
      "  --help, --version\n";
  if (std::optional<int> done = hosts::start::help_or_version(command, argc, argv)) return *done;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--pid-file") == 0 && i + 1 < argc)
      ++i;
    else
      return hosts::start::usage_error(command, "unknown argument " + std::string(argv[i]));
  }
  return hosts::terminal::run_in_terminal(command.name.c_str(), run_terminal_demo, argc, argv, magazine_glyphs());
}
