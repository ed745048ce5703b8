// A program's run in the page on the web host, as the executable's main calls it.
#pragma once

#include "hosts/start/program_folder.h"
#include "hosts/start/run_program.h"
#include "machine/screen_text.h"

namespace hosts::web {

using Program = start::Program;

// What differs from program to program around its run in the page.
struct PageProgram {
  const char* name;  // for the console's messages
  Program program;
  const machine::ScreenReading* reading;  // what the page's text layer reads the screen's codes as
  // The check of the files it reads, made before it starts; none where it reads none of its own.
  start::FolderCheck check;
};

// Runs the program on a fresh machine (its calendar time the page's) and tells the page how it
// ended: its end line with the exit status run_program gives, or the message of an error (which
// also goes to the console, naming it).
int run_in_page(const PageProgram& p, int argc, char** argv);

}  // namespace hosts::web
