// viewer-script [--time SECONDS] [--max-ms N] [--text] SCRIPT
//
// Runs the viewer in the current directory on the headless machine, with keys from SCRIPT (a file,
// or - for standard input), and prints a snapshot of the screen wherever the script asks for one,
// wherever the viewer rests waiting for a key, and when it ends: one JSON object a line, or with
// --text the 25 lines of text under a header line. Exit status: 0, 1 for a bad command line or
// script, 2 when the run passed --max-ms of virtual time.

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "machine/frontends/headless/headless.h"
#include "machine/frontends/run_program.h"
#include "machine/machine.h"
#include "viewer/viewer.h"

namespace {

int usage() {
  std::cerr << "usage: viewer-script [--time SECONDS] [--max-ms N] [--text] SCRIPT\n"
               "  SCRIPT is a file of keys and snapshots, or - for standard input\n";
  return 1;
}

bool parse_u64(const char* s, std::uint64_t& out) {
  std::string_view v = s;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
  return ec == std::errc() && end == v.data() + v.size() && !v.empty();
}

}  // namespace

int main(int argc, char** argv) {
  std::uint64_t time_s = 0, max_ms = 600000;
  bool text = false;
  const char* script_path = nullptr;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--text") {
      text = true;
    } else if ((a == "--time" || a == "--max-ms") && i + 1 < argc) {
      if (!parse_u64(argv[++i], a == "--time" ? time_s : max_ms)) return usage();
    } else if (!script_path && (a == "-" || a[0] != '-')) {
      script_path = argv[i];
    } else {
      return usage();
    }
  }
  if (!script_path) return usage();

  std::string source;
  if (std::string(script_path) == "-") {
    std::ostringstream all;
    all << std::cin.rdbuf();
    source = all.str();
  } else {
    std::ifstream in(script_path, std::ios::binary);
    if (!in) {
      std::cerr << "viewer-script: cannot read " << script_path << "\n";
      return 1;
    }
    std::ostringstream all;
    all << in.rdbuf();
    source = all.str();
  }

  machine::headless::Script script;
  try {
    script = machine::headless::parse_script(source);
  } catch (const machine::headless::ScriptError& e) {
    std::cerr << "viewer-script: " << script_path << ": " << e.what() << "\n";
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
  const int status = machine::run_program(pc_machine, "viewer-script", [&] {
    try {
      run_viewer(argc, argv);
    } catch (const machine::ProgramBreak&) {
      // DOS's break handling ended the program: its last screen is still the run's end.
    }
    frontend.snapshot(pc_machine, "exit");
    return 0;
  });
  if (status != 0 && !frontend.stop_message().empty()) std::cerr << "viewer-script: " << frontend.stop_message() << "\n";
  return status;
}
