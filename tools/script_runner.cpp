#include "tools/script_runner.h"

#include <charconv>
#include <cstdio>
#include <iostream>
#include <sstream>

#include "machine/frontends/headless/headless.h"
#include "machine/frontends/run_program.h"
#include "machine/host_file.h"
#include "machine/machine.h"

namespace tools {

namespace {

int usage(const char* name) {
  std::cerr << "usage: " << name << " [--time SECONDS] [--max-ms N] [--text] SCRIPT\n"
            << "  SCRIPT is a file of keys and snapshots, or - for standard input\n";
  return 1;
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

std::optional<std::string> read_script_source(const std::string& path, std::string* why) {
  if (path != "-") return machine::read_regular_file(path, why);
  std::ostringstream all;
  all << std::cin.rdbuf();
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
      std::string message;
      const std::uint64_t max = a == "--time" ? 0xFFFFFFFF : machine::headless::Headless::max_limit_ms;
      std::optional<std::uint64_t> n = parse_option_number(argv[i], argv[i + 1], max, message);
      ++i;
      if (!n && !message.empty()) {
        std::cerr << name << ": " << message << "\n";
        return 1;
      }
      if (!n) return usage(name);
      (a == "--time" ? time_s : max_ms) = *n;
    } else if (!script_path && (a == "-" || a[0] != '-')) {
      script_path = argv[i];
    } else {
      return usage(name);
    }
  }
  if (!script_path) return usage(name);

  std::string why;
  const std::optional<std::string> source = read_script_source(script_path, &why);
  if (!source) {
    std::cerr << name << ": cannot read " << script_path << ": " << why << "\n";
    return 1;
  }
  machine::headless::Script script;
  try {
    script = machine::headless::parse_script(*source);
  } catch (const machine::headless::ScriptError& e) {
    std::cerr << name << ": " << script_path << ": " << e.what() << "\n";
    return 1;
  }

  machine::headless::Headless frontend(std::move(script), max_ms);
  frontend.on_snapshot([text](const machine::headless::Snapshot& s) {
    std::string out = text ? machine::headless::to_text(s) : machine::headless::to_json(s) + "\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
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
