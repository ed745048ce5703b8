/*
 * Carries a program from its command line to its exit status on the terminal host.
 * terminal_folder_main settles whatever can end the run early, in order: bad options, an unknown
 * BROLIK_GRAPHICS, --probe, then the folder start. What is left goes to run_in_terminal, which
 * checks that the terminal can place the cursor, builds the host and hands it to
 * start::run_on_host. Refusals are written to standard error before any host exists.
 */
#include "hosts/terminal/run.h"

#include <unistd.h>

#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "hosts/start/command_line.h"
#include "hosts/start/folder_start.h"
#include "hosts/start/run_program.h"
#include "hosts/terminal/protocol/cursor_addressing.h"
#include "hosts/terminal/protocol/startup_question.h"
#include "hosts/terminal/terminal_host.h"
#include "hosts/terminal/terminal_options.h"

namespace hosts::terminal {

std::string environment_help() {
  return "  BROLIK_TRUECOLOR=1   24-bit colour; =0 the 256-colour palette (without it: what the\n"
         "                       terminal says, through COLORTERM, terminfo or its answer)\n"
         "  BROLIK_REPOSITION=1  the cursor placed before every character of uncertain width,\n"
         "                       for terminals that draw some characters wider than others\n"
         "  BROLIK_GRAPHICS=MODE as --graphics=MODE (which comes first)\n"
         "  BROLIK_HANG_SECONDS=N\n"
         "                       the end, as at a hang-up, once a terminal that answered before\n"
         "                       owes an answer for N seconds (a frozen client, a dead link);\n"
         "                       30 without it, 0 never";
}

namespace {

// BROLIK_GRAPHICS naming no mode is refused as --graphics naming none is: one line, status 2.
std::optional<int> refuse_unknown_graphics(const char* name) {
  // The value is only tested here and read again where it is used; none back from this function
  // means carry on.
  if (environment_graphics_request()) return std::nullopt;
  std::fprintf(stderr, "%s: BROLIK_GRAPHICS takes auto, kitty, sixel or text\n", name);
  return 2;
}

}  // namespace

int run_in_terminal(const char* name, int (*program)(int, char**), int argc, char** argv, ProgramGlyphs glyphs,
                    std::optional<GraphicsRequest> graphics, const std::vector<std::string>& typed_keys) {
  // A mode given by the caller wins, and the variable is then not even looked at: with
  // --graphics=text, BROLIK_GRAPHICS=foo does not stop the run.
  if (!graphics)
    if (const std::optional<int> refused = refuse_unknown_graphics(name)) return *refused;
  // A terminal that cannot place the cursor is sent nothing at all, not even the question.
  if (const std::optional<std::string> why = cannot_place_cursor()) {
    std::fprintf(stderr, "%s: %s\n", name, why->c_str());
    return 1;
  }
  // Declared outside the try block so that the host outlives it, while an exception from its
  // constructor is still caught and reported under `name`.
  std::optional<TerminalHost> host;
  try {
    const GraphicsRequest request =
        graphics ? *graphics : environment_graphics_request().value_or(GraphicsRequest::automatic);
    // Asked, not waited for: the program starts at once, and the answers are adopted as they come.
    host.emplace(startup_setup(request), 0, 1, glyphs);
    host->end_when_hung(environment_hang_limit_us(), name);
  } catch (const std::exception& e) {
    return start::report_failure(name, e);
  }
  // Handed over before the run starts, so that the keys are there at the program's first key wait.
  host->type_at_key_waits(typed_keys);
  // The callback ignores both of its arguments and only gives the terminal back; it holds `host`
  // by reference, which stays alive until this call returns.
  return start::run_on_host(*host, start::host_calendar_time(), name, program, argc, argv,
                            [&](int, const std::string*) { host->finish(); });
}

int terminal_folder_main(int argc, char** argv, const char* fallback_name, std::string_view what,
                         int (*program)(int, char**), ProgramGlyphs glyphs, const start::ProgramFolder& folder,
                         std::string_view more_options, std::string_view more_synopsis) {
  // The caller's options come first, with a space added only if there are any, so an empty
  // more_synopsis leaves no leading blank.
  std::string synopsis(more_synopsis);
  if (!synopsis.empty()) synopsis += " ";
  synopsis += terminal_options_synopsis;
  const TerminalOptions options = take_terminal_options(argc, argv);
  if (!options.error.empty()) {
    // argv[0] is read only when argc is above 0; otherwise a null pointer goes in beside the
    // fallback name.
    start::Command command{start::program_name(argc > 0 ? argv[0] : nullptr, fallback_name), "", ""};
    // --article is shown only for a folder that has both section sizes and article keys.
    const bool has_articles = !folder.section_sizes.empty() && folder.article_keys;
    command.synopsis = command.name + " " + synopsis + (has_articles ? " [--article S.P] [FOLDER]" : " [FOLDER]");
    return start::usage_error(command, options.error);
  }
  // Checked here as well as in run_in_terminal, so that --probe is refused too, and before the
  // folder start does anything.
  if (!options.graphics)
    if (const std::optional<int> refused =
            refuse_unknown_graphics(start::program_name(argc > 0 ? argv[0] : nullptr, fallback_name).c_str()))
      return *refused;
  // Ends here, ahead of start_in_folder, so a probe needs no program folder.
  if (options.probe) {
    if (const std::optional<std::string> why = cannot_place_cursor()) {
      std::fprintf(stderr, "%s: %s\n", start::program_name(argc > 0 ? argv[0] : nullptr, fallback_name).c_str(),
                   why->c_str());
      return 1;
    }
    // Asked on standard error when the line goes into a file or a pipe.
    const std::string line = probe_line(probe_terminal(graphics_request(options), ::isatty(1) ? 1 : 2));
    std::printf("%s\n", line.c_str());
    return 0;
  }
  const std::string help =
      std::string(what) + "\n\n" + terminal_options_help + std::string(more_options) + environment_help();
  const start::FolderStart start = start::start_in_folder(argc, argv, fallback_name, help, folder, synopsis);
  // A status here means that the start has already settled the run; the terminal has not been
  // taken over yet.
  if (start.exit_status) return *start.exit_status;
  return run_in_terminal(start.name.c_str(), program, argc, argv, glyphs, graphics_request(options), start.typed_keys);
}

}  // namespace hosts::terminal
