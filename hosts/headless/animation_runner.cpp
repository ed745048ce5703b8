/*
 * Runs a program under a script on the headless machine and saves its snapshots as an animated
 * PNG. Arguments, script and output path are settled before the machine is built, so a mistake
 * there costs no run. During the run the snapshot callback fills `frames` and `times_us` in step;
 * only afterwards do the gaps between the times become frame delays. A run that ends with a status
 * other than 0 writes no file.
 */
#include "hosts/headless/animation_runner.h"

#include <charconv>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "formats/apng.h"
#include "hosts/headless/headless.h"
#include "hosts/headless/runner_start.h"
#include "hosts/headless/script_runner.h"
#include "hosts/start/command_line.h"
#include "hosts/start/host_files.h"
#include "hosts/start/program_folder.h"
#include "hosts/start/run_program.h"
#include "machine/machine.h"
#include "machine/pc.h"
#include "machine/raster.h"

namespace hosts::headless {

namespace {

// The --issue option is described only when p.folder is set, the same condition under which the
// argument loop accepts it.
start::Command animation_command(const AnimationProgram& p, const char* argv0) {
  start::Command c;
  c.name = start::program_name(argv0, p.name);
  c.synopsis =
      c.name + (p.folder ? " [--issue FOLDER]" : "") + " [--time SECONDS] [--max-ms N] [--hold MS] SCRIPT OUT.png";
  c.details = std::string("An animated PNG of ") + p.screen +
              " screen on the headless machine: each snapshot of SCRIPT's\n"
              "run (as its script runner takes them) is a frame, shown until the next one's time.\n\n" +
              (p.folder ? std::string("  --issue FOLDER  ") + p.folder->option_help + "\n" : "") +
              "  --time SECONDS  the calendar time the program starts at (default 0)\n"
              "  --max-ms N      stop with status 2 past N ms of virtual time (default 600000)\n"
              "  --hold MS       how long the last frame shows (default 2000)\n"
              "  --help, --version\n";
  return c;
}

// The whole text must be a number that fits 64 bits: "12x" stops short of the end, and an empty
// text, a sign or a leading space is refused too.
bool parse_u64(std::string_view v, std::uint64_t& out) {
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
  return ec == std::errc() && end == v.data() + v.size() && !v.empty();
}

}  // namespace

int run_animation_command(const AnimationProgram& p, int argc, char** argv) {
  const start::Command command = animation_command(p, argc > 0 ? argv[0] : nullptr);
  if (std::optional<int> done = start::help_or_version(command, argc, argv)) return *done;
  const char* issue = nullptr;
  std::uint64_t time_s = 0, max_ms = 600000, hold_ms = 2000;
  std::vector<std::string> paths;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // An option that comes last, without its value, fails the i + 1 test and ends below as an
    // unknown option.
    if ((a == "--time" || a == "--max-ms" || a == "--hold") && i + 1 < argc) {
      std::uint64_t& target = a == "--time" ? time_s : a == "--max-ms" ? max_ms : hold_ms;
      if (!parse_u64(argv[++i], target)) return start::usage_error(command, "not a number: " + std::string(argv[i]));
    } else if (p.folder && a == "--issue" && i + 1 < argc) {
      issue = argv[++i];
    } else if (a == "-" || (!a.empty() && a[0] != '-')) {
      paths.push_back(a);
    } else {
      return start::usage_error(command, "unknown option " + a);
    }
  }
  if (paths.size() != 2) return start::usage_error(command, "a script and an output file");

  std::optional<Script> script = read_script_file(command.name, paths[0]);
  if (!script) return 1;
  const std::optional<std::filesystem::path> out_file = output_then_folder(paths[1], p.folder, command.name, issue);
  if (!out_file) return 1;

  Headless host(std::move(*script), max_ms);
  host.end_on_poll(true);
  machine::Machine pc_machine(host, start::host_files());
  pc_machine.set_calendar_base(static_cast<std::uint32_t>(time_s));
  std::vector<tools::AnimationFrame> frames;
  std::vector<std::uint64_t> times_us;
  int width = 0, height = 0;
  host.on_snapshot([&](const Snapshot& s) {
    machine::Image picture = machine::render(pc_machine);
    if (frames.empty()) {
      width = picture.width;
      height = picture.height;
    } else if (picture.width != width || picture.height != height) {
      // Neither list grows here, so they stay the same length, and the frame before stays on show
      // until the next one kept.
      return;  // a mode of another size: the animation keeps to the first
    }
    // The delay is 0 for now: how long a frame shows is known only once the next one has its time.
    frames.push_back({std::move(picture.rgba), 0});
    times_us.push_back(s.t_us);
  });
  const int status = start::run_program(pc_machine, command.name.c_str(), [&] {
    try {
      p.program(argc, argv);
    } catch (const machine::ProgramBreak&) {
      // DOS's break handling ended the program: the frames up to there are the animation.
    }
    // A normal return and a break both count as success, so the frames gathered so far get
    // written.
    return 0;
  });
  if (status != 0) {
    if (!host.stop_message().empty()) std::cerr << command.name << ": " << host.stop_message() << "\n";
    return status;
  }
  if (frames.empty()) {
    std::cerr << command.name << ": the run took no snapshot\n";
    return 1;
  }
  // Whole milliseconds, rounded down: snapshots at 1000000 and 1070500 microseconds give a delay
  // of 70. A single frame skips the loop and gets just the hold time.
  for (std::size_t i = 0; i + 1 < frames.size(); ++i)
    frames[i].delay_ms = static_cast<std::uint32_t>((times_us[i + 1] - times_us[i]) / 1000);
  frames.back().delay_ms = static_cast<std::uint32_t>(hold_ms);
  // The file goes to the path settled before the run, while the message names it as the user typed
  // it.
  if (!tools::write_apng(out_file->string(), width, height, frames)) {
    std::cerr << command.name << ": cannot write " << paths[1] << "\n";
    return 1;
  }
  return 0;
}

}  // namespace hosts::headless
