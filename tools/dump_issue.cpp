// Shows an issue file as UTF-8, or turns brl1.dat ... brl8.dat back into a source tree.
//
//   dump_issue FILE [CHUNK]
//   dump_issue --tree FILE_DIR OUT_DIR

#include <iostream>
#include <string>
#include <string_view>

#include "hosts/start/command_line.h"
#include "tools/issue_commands.h"

int main(int argc, char** argv) {
  hosts::start::Command command;
  command.name = hosts::start::program_name(argc > 0 ? argv[0] : nullptr, "dump_issue");
  command.synopsis = command.name + " FILE [CHUNK]\n" + command.name + " --tree FILE_DIR OUT_DIR";
  command.details =
      "Prints an issue file's chunks (or one chunk's lines) as UTF-8; with --tree, writes the\n"
      "source tree that packs back into the same brl1.dat ... brl8.dat.\n"
      "\n"
      "  --help, --version\n";
  if (std::optional<int> done = hosts::start::help_or_version(command, argc, argv)) return *done;
  if (argc > 1 && argv[1][0] == '-' && argv[1][1] != '\0' && std::string_view(argv[1]) != "--tree")
    return hosts::start::usage_error(command, "unknown option " + std::string(argv[1]));
  return issue::dump_issue_command(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
