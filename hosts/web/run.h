// A program's run in the page on the web frontend, as the executable's main calls it.
#pragma once

#include "hosts/start/run_program.h"

namespace machine::web {

using Program = machine::Program;

// Runs `program` on a fresh machine (its calendar time the page's) and tells the page how it
// ended: its end line with the exit status run_program gives, or the message of an error (which
// also goes to the console, naming `name`).
int run_in_page(const char* name, Program program, int argc, char** argv);

}  // namespace machine::web
