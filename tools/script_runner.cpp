/*
 * Turns a command line into one scripted run of a program on the headless machine. Arguments and
 * the whole script are read and parsed before the machine is built, so a mistake in either ends
 * with status 1 before the program starts. The frontend then takes over the script and passes its
 * snapshots to a callback that writes them to standard output, while error messages go to standard
 * error.
 */
#include "tools/script_runner.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "machine/frontends/headless/headless.h"
#include "machine/frontends/run_program.h"
#include "machine/machine.h"

namespace tools {

namespace {

int usage(const char* name) {
  std::cerr << "usage: " << name << " [--time SECONDS] [--max-ms N] [--text] SCRIPT\n"
            << "  SCRIPT is a file of keys and snapshots, or - for standard input\n";
  return 1;
}

bool parse_u64(const char* s, std::uint64_t& out) {
  // The end check refuses trailing characters: for "12x" the result is false although out already
  // holds 12. A sign, a leading space or an overflow is refused too.
  std::string_view v = s;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
  return ec == std::errc() && end == v.data() + v.size() && !v.empty();
}

}  // namespace

std::optional<std::string> read_script_source(const std::string& path) {
  std::ostringstream all;
  if (path == "-") {
    // An empty input sets failbit on all, but str() still gives an empty string, which stays
    // distinct from nullopt.
    all << std::cin.rdbuf();
  } else {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    all << in.rdbuf();
  }
  return all.str();
}

int run_script_command(const char* name, Program program, int argc, char** argv) {
  std::uint64_t time_s = 0, max_ms = 600000;
  bool text = false;
  const char* script_path = nullptr;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--text") {
      text = true;
    } else if ((a == "--time" || a == "--max-ms") && i + 1 < argc) {
      // Stepping i here keeps the value from being taken for the script path. An option given
      // last, without a value, ends in usage.
      if (!parse_u64(argv[++i], a == "--time" ? time_s : max_ms)) return usage(name);
    } else if (!script_path && (a == "-" || a[0] != '-')) {
      script_path = argv[i];
    } else {
      return usage(name);
    }
  }
  if (!script_path) return usage(name);

  const std::optional<std::string> source = read_script_source(script_path);
  if (!source) {
    std::cerr << name << ": cannot read " << script_path << "\n";
    return 1;
  }
  machine::headless::Script script;
  try {
    script = machine::headless::parse_script(*source);
  } catch (const machine::headless::ScriptError& e) {
    std::cerr << name << ": " << script_path << ": " << e.what() << "\n";
    return 1;
  }

  // Declared before the machine built on it, so it is destroyed after it.
  machine::headless::Headless frontend(std::move(script), max_ms);
  frontend.on_snapshot([text](const machine::headless::Snapshot& s) {
    std::string out = text ? machine::headless::to_text(s) : machine::headless::to_json(s) + "\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    // Flushed at once, so a reader on a pipe gets each snapshot as it is made.
    std::fflush(stdout);
  });
  machine::Machine pc_machine(frontend);
  pc_machine.set_calendar_base(static_cast<std::uint32_t>(time_s));
  const int status = machine::run_program(pc_machine, name, [&] {
    try {
      program(argc, argv);
    } catch (const machine::ProgramBreak&) {
      // DOS's break handling ended the program: its last screen is still the run's end.
    }
    frontend.snapshot(pc_machine, "exit");
    return 0;
  });
  if (status != 0 && !frontend.stop_message().empty()) std::cerr << name << ": " << frontend.stop_message() << "\n";
  return status;
}

}  // namespace tools
