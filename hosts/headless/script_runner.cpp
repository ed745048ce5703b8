#include "hosts/headless/script_runner.h"

#include <charconv>
#include <cstdio>
#include <iostream>
#include <new>

#include "hosts/headless/headless.h"
#include "hosts/headless/runner_start.h"
#include "hosts/start/command_line.h"
#include "hosts/start/host_files.h"
#include "hosts/start/program_folder.h"
#include "hosts/start/run_program.h"
#include "machine/machine.h"

namespace hosts::headless {

namespace {

start::Command script_command(const char* fallback, const char* argv0, const start::ProgramFolder* folder) {
  start::Command c;
  c.name = start::program_name(argv0, fallback);
  c.synopsis = c.name + (folder ? " [--issue FOLDER]" : "") + " [--time SECONDS] [--max-ms N] [--text] SCRIPT";
  c.details =
      "Runs the program on the headless machine, typing the keys of SCRIPT (a file, or - for\n"
      "standard input), and prints a snapshot of the screen as one JSON object a line wherever the\n"
      "script asks (snap), wherever the program waits for a key (rest), and at the end: exit when\n"
      "the program ends, end when the script is used up while the program only checks for keys.\n\n"
      "  --time SECONDS  the calendar time the program starts at (default 0)\n"
      "  --max-ms N      stop with status 2 past N ms of virtual time (default 600000)\n"
      "  --text          the screens as 25 lines of text instead of JSON\n";
  if (folder) c.details += std::string("  --issue FOLDER  ") + folder->option_help + "\n";
  c.details += "  --help, --version\n";
  return c;
}

}  // namespace

std::optional<std::uint64_t> parse_option_number(const char* option, const char* text, std::uint64_t max,
                                                 std::string& message) {
  std::string_view v = text;
  std::uint64_t n = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
  if (v.empty() || end != v.data() + v.size() || (ec != std::errc() && ec != std::errc::result_out_of_range))
    return std::nullopt;
  if (ec == std::errc::result_out_of_range || n > max) {
    message = std::string(option) + " " + text + " is out of range (at most " + std::to_string(max) + ")";
    return std::nullopt;
  }
  return n;
}

namespace {

int run_script(const start::Command& command, Program program, int argc, char** argv,
               const start::ProgramFolder* folder) {
  if (std::optional<int> done = start::help_or_version(command, argc, argv)) return *done;
  const char* name = command.name.c_str();
  std::uint64_t time_s = 0, max_ms = 600000;
  bool text = false;
  const char* script_path = nullptr;
  const char* issue = nullptr;
  bool options_ended = false;  // after "--" every word is the script's name, as getopt has it
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (options_ended && script_path) {
      return start::usage_error(command, "one script at most");
    } else if (options_ended) {
      script_path = argv[i];
    } else if (a == "--") {
      options_ended = true;
    } else if (a == "--text") {
      text = true;
    } else if ((a == "--time" || a == "--max-ms") && i + 1 < argc) {
      std::string message;
      const std::uint64_t max = a == "--time" ? 0xFFFFFFFF : Headless::max_limit_ms;
      std::optional<std::uint64_t> n = parse_option_number(argv[i], argv[i + 1], max, message);
      ++i;
      if (!n && !message.empty()) {
        std::cerr << name << ": " << message << "\n";
        return 1;
      }
      if (!n) return start::usage_error(command, "not a number: " + std::string(argv[i]));
      (a == "--time" ? time_s : max_ms) = *n;
    } else if (folder && a == "--issue" && i + 1 < argc) {
      issue = argv[++i];
    } else if (!script_path && (a == "-" || a[0] != '-')) {
      script_path = argv[i];
    } else {
      return start::usage_error(command, script_path && a[0] != '-' ? "one script at most" : "unknown option " + a);
    }
  }
  if (!script_path) return start::usage_error(command, "no script");

  std::optional<Script> script = read_script_file(command.name, script_path);
  if (!script) return 1;
  if (folder && !start::enter_program_folder(*folder, command.name, issue)) return 1;

  Headless host(std::move(*script), max_ms);
  host.end_on_poll(true);
  host.on_snapshot([text](const Snapshot& s) {
    std::string out = text ? to_text(s) : to_json(s) + "\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
  });
  machine::Machine pc_machine(host, start::host_files());
  pc_machine.set_calendar_base(static_cast<std::uint32_t>(time_s));
  const int status = start::run_program(pc_machine, name, [&] {
    try {
      program(argc, argv);
    } catch (const machine::ProgramBreak&) {
      // DOS's break handling ended the program: its last screen is still the run's end.
    }
    host.snapshot(pc_machine, "exit");
    return 0;
  });
  if (status != 0 && !host.stop_message().empty()) std::cerr << name << ": " << host.stop_message() << "\n";
  return status;
}

}  // namespace

int run_script_command(const char* fallback_name, Program program, int argc, char** argv,
                       const start::ProgramFolder* folder) {
  const start::Command command = script_command(fallback_name, argc > 0 ? argv[0] : nullptr, folder);
  // The host's memory running out before the run (reading the script, checking the folder) or
  // after it ends in one line too, as it does during the run.
  try {
    return run_script(command, program, argc, argv, folder);
  } catch (const std::bad_alloc& e) {
    return start::report_failure(command.name.c_str(), e);
  }
}

}  // namespace hosts::headless
