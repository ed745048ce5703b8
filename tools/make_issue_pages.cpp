// The issue's text pages for the web site, from brl1.dat ... brl8.dat.
//
//   issue_pages FILE_DIR OUT_DIR

#include <iostream>
#include <string>

#include "hosts/start/command_line.h"
#include "tools/issue_pages.h"

int main(int argc, char** argv) {
  hosts::start::Command command;
  command.name = hosts::start::program_name(argc > 0 ? argv[0] : nullptr, "issue_pages");
  command.synopsis = command.name + " FILE_DIR OUT_DIR";
  command.details =
      "Writes the issue in FILE_DIR (brl1.dat ... brl8.dat) as text pages into OUT_DIR: a contents\n"
      "page, one page per article, the help page and the authors' pages, in UTF-8 HTML.\n";
  // Comes before the dash test below, which would otherwise refuse --help as an unknown option.
  if (std::optional<int> done = hosts::start::help_or_version(command, argc, argv)) return *done;
  // Only the first argument is tested. A lone "-" has the terminating zero as its second
  // character, so it passes on as an ordinary argument.
  if (argc > 1 && argv[1][0] == '-' && argv[1][1] != '\0')
    return hosts::start::usage_error(command, "unknown option " + std::string(argv[1]));
  // The program's name is left out, and the command's result becomes the exit status.
  return issue::issue_pages_command(std::vector<std::string>(argv + 1, argv + argc), std::cerr);
}
