// The `kit-demo` a person runs: the kit's demonstrations in the terminal it is started from.
#include "kit_demo/kit_demo.h"
#include "machine/frontends/terminal/run.h"

int main(int argc, char** argv) { return machine::terminal::run_in_terminal("kit-demo", run_kit_demo, argc, argv); }
