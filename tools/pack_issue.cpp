// Build step: packs the issue's UTF-8 sources into brl1.dat ... brl8.dat, checking every limit
// the screens rely on.
//
//   pack_issue ISSUE_SOURCE_DIR OUT_DIR

#include <iostream>

#include "tools/issue_commands.h"

int main(int argc, char** argv) {
  return issue::pack_issue_command(std::vector<std::string>(argv + 1, argv + argc), std::cerr);
}
