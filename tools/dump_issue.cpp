// Shows an issue file as UTF-8, or turns brl1.dat ... brl8.dat back into a source tree.
//
//   dump_issue FILE [CHUNK]
//   dump_issue --tree FILE_DIR OUT_DIR

#include <iostream>

#include "tools/issue_commands.h"

int main(int argc, char** argv) {
  return issue::dump_issue_command(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
