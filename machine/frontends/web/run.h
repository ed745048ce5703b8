// A program's run in the page on the web frontend, as the executable's main calls it.
#pragma once

namespace machine::web {

using Program = int (*)(int, char**);

// Runs `program` on a fresh machine put in place as the current PC, then tells the page how it
// ended: its end line with the exit status (the program's; 130 after a break at a DOS key call),
// or the message of an error, which also goes to the console naming `name`.
int run_in_page(const char* name, Program program, int argc, char** argv);

}  // namespace machine::web
