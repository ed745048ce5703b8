// The glipar command on the host: the installer on an emulated PC whose console is the host's
// standard output.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <iostream>

#include "glipar/glipar.h"
#include "hosts/console/console.h"
#include "hosts/start/command_line.h"
#include "hosts/start/host_files.h"
#include "hosts/start/run_program.h"
#include "machine/machine.h"

int main(int argc, char** argv) {
  hosts::start::Command command;
  command.name = hosts::start::program_name(argc > 0 ? argv[0] : nullptr, "glipar");
  command.synopsis = command.name + " [l|m|d|w]\n" + command.name + " --raw [l|m|d|w]";
  command.details =
      "The issue's font installer on the emulated PC: it loads the eighteen Polish letters of one\n"
      "code page (l Latin 2, m Mazovia, d DHN, w Windows 1250) into the emulated VGA's character\n"
      "generator, which exists only while it runs; it changes no font of this computer. Only the\n"
      "first character of the argument counts. Its lines go to standard output as UTF-8.\n\n"
      "  --raw      the original bytes (code page 852, CR LF) when standard output is not a terminal\n"
      "  --help, --version\n";
  // Only the first argument: glipar's own reading of it stays as it was.
  if (std::optional<int> done = hosts::start::help_or_version(command, argc, argv, 1)) return *done;
  // --raw in front is taken off, so that glipar sees the rest of its command line as it was.
  bool raw = false;
  if (argc > 1 && std::strcmp(argv[1], "--raw") == 0) {
    raw = !::isatty(STDOUT_FILENO);
    if (!raw)
      std::fprintf(stderr, "%s: --raw pisze bajty oryginału tylko poza terminalem; tu UTF-8\n", command.name.c_str());
    argv[1] = argv[0];
    ++argv;
    --argc;
  }
  hosts::console::Console host(std::cout);
  host.write_raw(raw);
  machine::Machine machine(host, hosts::start::host_files());
  return hosts::start::run_program(machine, command.name.c_str(), [&] { return glipar_main(argc, argv); });
}
