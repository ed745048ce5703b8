// Build step: packs the issue's UTF-8 sources into brl1.dat ... brl8.dat, checking every limit
// the screens rely on.
//
//   pack_issue ISSUE_SOURCE_DIR OUT_DIR

#include <iostream>

#include "hosts/start/command_line.h"
#include "tools/issue_commands.h"

int main(int argc, char** argv) {
  host::Command command;
  command.name = host::program_name(argc > 0 ? argv[0] : nullptr, "pack_issue");
  command.synopsis = command.name + " ISSUE_SOURCE_DIR OUT_DIR";
  command.details =
      "Packs the issue's UTF-8 sources (articles, descriptions, authors' pages, help) into\n"
      "brl1.dat ... brl8.dat in OUT_DIR, checking every limit of the screens; with any problem it\n"
      "writes nothing and tells each as FILE:LINE: what (status 1).\n"
      "\n"
      "  --help, --version\n";
  if (std::optional<int> done = host::help_or_version(command, argc, argv)) return *done;
  return issue::pack_issue_command(std::vector<std::string>(argv + 1, argv + argc), std::cerr);
}
