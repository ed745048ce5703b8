// The glipar command on the host: the installer on an emulated PC whose console is the host's
// standard output.
#include <iostream>

#include "glipar/glipar.h"
#include "machine/frontends/console/console.h"
#include "machine/frontends/run_program.h"
#include "machine/machine.h"

int main(int argc, char** argv) {
  machine::console::Console frontend(std::cout);
  machine::Machine machine(frontend);
  return machine::run_program(machine, "glipar", [&] { return glipar_main(argc, argv); });
}
