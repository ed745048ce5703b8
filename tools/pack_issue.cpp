// Build step: packs the issue's UTF-8 sources into brl1.dat ... brl8.dat, checking every limit
// the screens rely on.
//
//   pack_issue ISSUE_SOURCE_DIR OUT_DIR

#include <iostream>
#include <string>

#include "hosts/start/command_line.h"
#include "hosts/start/program_folder.h"
#include "tools/issue_commands.h"
#include "viewer/start/issue_folder.h"

// Checks the command line, then hands the two folder operands, std::cerr and the installed folders
// to the packing command, whose result becomes the exit status. The command description is filled
// in first because the help and usage-error calls take it. Each of those paths returns before
// packing starts.
int main(int argc, char** argv) {
  hosts::start::Command command;
  // Set before the synopsis, which is built from it; an empty argv passes a null pointer instead
  // of reading argv[0].
  command.name = hosts::start::program_name(argc > 0 ? argv[0] : nullptr, "pack_issue");
  command.synopsis = command.name + " ISSUE_SOURCE_DIR OUT_DIR";
  command.details =
      "Packs the issue's UTF-8 sources (the table of contents, the articles with their descriptions,\n"
      "the authors' pages, the help page) into brl1.dat ... brl8.dat in OUT_DIR, checking every limit\n"
      "of the screens, and puts brolik.fnt (the sources' own, else the installed one) and the\n"
      "sources' .pal and .gfx files beside them (for the screen kit's picture and palette readers:\n"
      "the kit demo and the authors' own programs; the viewer shows no picture); with any problem\n"
      "it writes nothing and tells each as FILE:LINE: what (status 1). The table of contents is\n"
      "compiled into the viewer: build the viewer with -DBROLIK_ISSUE=ISSUE_SOURCE_DIR to show a\n"
      "changed one.\n"
      "\n"
      "  --help, --version\n";
  // Must precede the option loop, which would refuse --help and --version as unknown.
  if (std::optional<int> done = hosts::start::help_or_version(command, argc, argv)) return *done;
  // A lone "-" passes as an operand; a folder named -x must be given as ./-x.
  for (int i = 1; i < argc; ++i)
    if (argv[i][0] == '-' && argv[i][1] != '\0')
      return hosts::start::usage_error(command, "unknown option " + std::string(argv[i]));
  // The program name counts too, so 3 means exactly two operands.
  if (argc != 3) return hosts::start::usage_error(command);
  // The font of an issue whose sources hold none: the one installed with this program.
  return issue::pack_issue_command(std::vector<std::string>(argv + 1, argv + argc), std::cerr,
                                   hosts::start::installed_folders(issue_folder(), hosts::start::executable_path()));
}
