// A small program for the terminal host, for its end-to-end tests and the idle benchmark, and for
// a person to try the host: it loads the Polish glyphs, draws known text and colours (a title bar,
// Polish letters, a box, a blinking word, the sixteen colours) and shows the DOS bytes of every
// key it reads. Esc ends it; g shows a picture in mode 0x13 until the next key; Ctrl-C ends it
// through DOS's break handling. On its way out it writes a line to its console.
#pragma once

// The program. `--pid-file FILE` among the arguments writes the process id into FILE first.
int run_terminal_demo(int argc, char** argv);
