/*
 * Decides which of two hosts runs a program, then hands over to it. The choice options are taken
 * out of argv first, so that neither host has to know them, and a contradiction among them ends in
 * a usage error. Help, --graphics and --no-vt go to the terminal at once; otherwise standard input
 * is examined, and the terminal is also the fallback, unless --vt insisted on the console.
 */
#include "apps/console_or_terminal.h"

#include <cstdio>
#include <string>

#include "hosts/start/command_line.h"
#include "hosts/start/folder_start.h"
#include "hosts/terminal/run.h"
#include "hosts/terminal/terminal_options.h"
#include "hosts/vt/run.h"

const char* const console_options_help =
    "  --vt             on a Linux virtual console, shown on the console itself: the issue's\n"
    "                   font, the VGA's colours, mode 0x13 in the framebuffer (the default\n"
    "                   there, where the console's /dev/vcsaN can be read and written)\n"
    "  --no-vt          in text cells as in any terminal, on a virtual console too\n";

namespace {

enum class Choice { automatic, console, terminal };

struct ConsoleOptions {
  Choice choice = Choice::automatic;
  bool graphics = false;  // --graphics=MODE: the terminal's
  bool probe = false;
  bool help = false;  // --help or --version, which the terminal's start answers
  std::string error;
};

// Takes --vt and --no-vt out of argv (the arguments after them move up and argc shrinks) and
// looks at the rest. Stops at "--".
ConsoleOptions take_console_options(int& argc, char** argv) {
  ConsoleOptions o;
  int kept = 1;
  bool rest = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--") rest = true;
    if (!rest && (a == "--vt" || a == "--no-vt")) {
      const Choice c = a == "--vt" ? Choice::console : Choice::terminal;
      // The same option given twice is accepted; only the two together are an error.
      if (o.choice != Choice::automatic && o.choice != c) o.error = "--vt and --no-vt exclude each other";
      o.choice = c;
      continue;
    }
    // These three are only noted: they stay in argv for the start of the chosen host.
    if (!rest && a.starts_with("--graphics=")) o.graphics = true;
    if (!rest && a == "--probe") o.probe = true;
    if (!rest && (a == "--help" || a == "--version")) o.help = true;
    argv[kept++] = argv[i];
  }
  // Keeps argv ended by a null pointer after the shift: from {name, --vt, x} with argc 3, x moves
  // to index 1, index 2 becomes null and argc 2.
  if (kept < argc) argv[kept] = nullptr;
  argc = kept;
  // Checked after the loop, so the order of the two options does not matter.
  if (o.choice == Choice::console && o.graphics) o.error = "--graphics is the terminal's: not with --vt";
  return o;
}

}  // namespace

int console_or_terminal_main(int argc, char** argv, const char* fallback_name, std::string_view what,
                             int (*program)(int, char**), hosts::terminal::ProgramGlyphs glyphs,
                             const hosts::start::ProgramFolder& folder) {
  const ConsoleOptions o = take_console_options(argc, argv);
  const std::string name = hosts::start::program_name(argc > 0 ? argv[0] : nullptr, fallback_name);
  if (!o.error.empty()) {
    const bool has_articles = !folder.section_sizes.empty() && folder.article_keys;
    hosts::start::Command command{
        name,
        name + " [--vt|--no-vt] [--graphics=MODE] [--probe]" + (has_articles ? " [--article S.P]" : "") + " [FOLDER]",
        ""};
    return hosts::start::usage_error(command, o.error);
  }
  auto in_terminal = [&] {
    return hosts::terminal::terminal_folder_main(argc, argv, fallback_name, what, program, glyphs, folder,
                                                 console_options_help, "[--vt|--no-vt]");
  };
  // Comes before any look at the console, so these cases behave alike on a console and elsewhere.
  if (o.help || o.graphics || o.choice == Choice::terminal) return in_terminal();
  const bool on_console = hosts::vt::is_virtual_console(0);
  if (o.choice == Choice::automatic && !on_console) return in_terminal();

  const hosts::vt::ConsoleCheck check = hosts::vt::check_console(0);
  if (o.probe) {
    std::printf("%s\n", hosts::vt::probe_line(0).c_str());
    // With --vt the exit status is the answer, 0 or 1. Without it, a console that cannot be taken
    // leads on to the terminal's probe as well.
    if (check.ok || o.choice == Choice::console) return check.ok ? 0 : 1;
    // Pushes the console's line out before the terminal host writes anything of its own.
    std::fflush(stdout);
    return in_terminal();
  }
  if (!check.ok) {
    // Nobody asked for the console by name, so falling back needs no message; after --vt the
    // reason is printed instead.
    if (o.choice == Choice::automatic) return in_terminal();
    std::fprintf(stderr, "%s: --vt: %s\n", name.c_str(), check.why_not.c_str());
    return 1;
  }
  const std::string help = std::string(what) + "\n\n" + hosts::terminal::terminal_options_help + console_options_help +
                           hosts::terminal::environment_help();
  const hosts::start::FolderStart start =
      hosts::start::start_in_folder(argc, argv, fallback_name, help, folder,
                                    std::string("[--vt|--no-vt] ") + hosts::terminal::terminal_options_synopsis);
  if (start.exit_status) return *start.exit_status;
  return hosts::vt::run_on_console(start.name.c_str(), program, argc, argv, {}, start.typed_keys);
}
