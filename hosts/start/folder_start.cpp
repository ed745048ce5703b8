/*
 * Builds the usage and help text, answers --help and --version, reads the remaining arguments in
 * one pass and then enters the folder. Each early return carries an exit status, and an empty
 * status tells the caller to go on. The folder is entered last, so a usage error leaves the
 * current directory as it was.
 */
#include "hosts/start/folder_start.h"

#include "hosts/start/article_link.h"
#include "hosts/start/command_line.h"

namespace hosts::start {

FolderStart start_in_folder(int argc, char** argv, std::string_view fallback_name, std::string_view what,
                            const ProgramFolder& folder, std::string_view options) {
  const bool has_articles = !folder.section_sizes.empty() && folder.article_keys;
  Command command;
  command.name = program_name(argc > 0 ? argv[0] : nullptr, fallback_name);
  command.synopsis = command.name;
  if (!options.empty()) command.synopsis.append(" ").append(options);
  command.synopsis += has_articles ? " [--article S.P] [FOLDER]" : " [FOLDER]";
  command.details = std::string(what) + "\n\n" + folder.about + "\n" +
                    (has_articles ? "  --article S.P  opens article P of section S (both from 1, as the menu counts\n"
                                    "                 them), typing the keys a reader would\n"
                                    "  --help         this text\n"
                                    "  --version      the program's version\n"
                                  : "  --help     this text\n"
                                    "  --version  the program's version\n");
  FolderStart start{command.name, help_or_version(command, argc, argv), {}};
  if (start.exit_status) return start;
  const char* given = nullptr;
  bool options_ended = false;  // after "--" a word that begins with '-' is a folder's name
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (!options_ended && a == "--") {
      options_ended = true;
      continue;
    }
    // Without articles this branch is skipped, and --article ends as an unknown option below.
    if (!options_ended && has_articles && (a == "--article" || a.starts_with("--article="))) {
      const bool joined = a != "--article";
      // The separate form needs a following word; this check keeps the argv[++i] below from
      // reading past the last argument.
      if (!joined && i + 1 == argc) {
        start.exit_status = usage_error(command, "--article needs S.P (article P of section S, as 3.2)");
        return start;
      }
      // "--article=3.2" yields what follows the '='. "--article 3.2" takes the next word, and ++i
      // steps over it so that it is not read again as the folder.
      const std::string_view value = joined ? a.substr(a.find('=') + 1) : std::string_view(argv[++i]);
      const std::optional<ArticleLink> link = parse_article_link(value);
      const std::string missing =
          link ? missing_article(*link, folder.section_sizes) : "not S.P (article P of section S, as 3.2)";
      if (!missing.empty()) {
        start.exit_status = usage_error(command, "--article " + std::string(value) + ": " + missing);
        return start;
      }
      // A repeated --article replaces the keys of the one before.
      start.typed_keys = folder.article_keys(*link);
      continue;
    }
    // A lone "-" is one character long, so it passes as a folder's name.
    if (!options_ended && a.size() > 1 && a[0] == '-') {
      start.exit_status = usage_error(command, "unknown option " + std::string(a));
      return start;
    }
    if (given) {
      start.exit_status = usage_error(command, std::string("one ") + folder.name + " at most");
      return start;
    }
    given = argv[i];
  }
  // A null `given` leads to the search for a default folder.
  if (!enter_program_folder(folder, command.name, given)) start.exit_status = 1;
  return start;
}

}  // namespace hosts::start
