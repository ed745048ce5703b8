#include "hosts/headless/screenshot_runner.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "formats/png.h"
#include "hosts/headless/headless.h"
#include "hosts/headless/runner_start.h"
#include "hosts/headless/screenshot_options.h"
#include "hosts/start/command_line.h"
#include "hosts/start/host_files.h"
#include "hosts/start/program_folder.h"
#include "hosts/start/run_program.h"
#include "machine/machine.h"
#include "machine/raster.h"
#include "machine/session.h"

namespace hosts::headless {

namespace {

start::Command screenshot_command(const ScreenshotProgram& p, const char* argv0) {
  start::Command c;
  c.name = start::program_name(argv0, p.name);
  const std::string issue = p.folder ? " [--issue FOLDER]" : "";
  const std::string options = issue + " [--time SECONDS] [--max-ms N] [--snap N] [--scale K] [--crop X,Y,W,H]";
  c.synopsis = c.name + options + " SCRIPT OUT.png";
  if (p.preview) c.synopsis += "\n" + c.name + " --preview" + issue + " [--scale K] [--crop X,Y,W,H] OUT.png";
  c.details = std::string("A PNG of ") + p.screen +
              " screen on the headless machine, through the VGA raster: after SCRIPT\n"
              "(as its script runner takes it), the last snapshot or snapshot N" +
              (p.preview ? ";\nwith --preview, one screen of the issue font's own glyphs.\n\n" : ".\n\n") +
              (p.folder ? std::string("  --issue FOLDER   ") + p.folder->option_help + "\n" : "") +
              "  --time SECONDS   the calendar time the program starts at (default 0)\n"
              "  --max-ms N       stop with status 2 past N ms of virtual time (default 600000)\n"
              "  --snap N         the picture of snapshot N (from 0) instead of the last\n"
              "  --scale K        every pixel K times each way (1-16)\n"
              "  --crop X,Y,W,H   a part of the picture, before scaling\n"
              "  --help, --version\n";
  return c;
}

// `c` lies inside the picture (clip_crop).
machine::Image crop_and_scale(const machine::Image& in, Crop c, int scale) {
  machine::Image out{c.w * scale, c.h * scale, {}};
  out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x)
      for (int k = 0; k < 4; ++k)
        out.rgba[(static_cast<std::size_t>(y) * out.width + x) * 4 + k] =
            in.rgba[(static_cast<std::size_t>(c.y + y / scale) * in.width + c.x + x / scale) * 4 + k];
  return out;
}

}  // namespace

int run_screenshot_command(const ScreenshotProgram& p, int argc, char** argv) {
  const start::Command command = screenshot_command(p, argc > 0 ? argv[0] : nullptr);
  if (std::optional<int> done = start::help_or_version(command, argc, argv)) return *done;
  std::string message;
  std::optional<ScreenshotOptions> parsed =
      parse_screenshot_options(std::vector<std::string>(argv + 1, argv + argc), message);
  if (!parsed || (parsed->preview && !p.preview)) {
    if (message.empty()) return start::usage_error(command);
    std::cerr << command.name << ": " << message << "\n";
    return 1;
  }
  // Out of the optional, whose emptiness the optimiser cannot follow past the test above.
  const ScreenshotOptions options = std::move(*parsed);
  const auto& [time_s, max_ms, scale, snap_option, crop, preview, paths, issue_folder] = options;
  const auto& snap = snap_option;  // a plain reference: the lambdas below take it (clang 14 takes no binding)
  const char* issue = issue_folder ? issue_folder->c_str() : nullptr;
  const std::string& out_path = paths.back();

  Script script;  // none for the preview
  if (!preview) {
    std::optional<Script> read = read_script_file(command.name, paths[0]);
    if (!read) return 1;
    script = std::move(*read);
  }
  const std::optional<std::filesystem::path> out_file = output_then_folder(out_path, p.folder, command.name, issue);
  if (!out_file) return 1;

  Headless host(std::move(script), max_ms);
  host.end_on_poll(true);
  machine::Machine pc_machine(host, start::host_files());
  pc_machine.set_calendar_base(static_cast<std::uint32_t>(time_s));
  std::optional<machine::Image> picture;
  int count = 0;
  // The machine is in the snapshot's state while the sink runs: render it there.
  host.on_snapshot([&](const Snapshot& s) {
    ++count;
    if (!snap || s.n == *snap) picture = machine::render(pc_machine);
  });
  if (preview) {
    pc::Session session(pc_machine);
    p.preview();
    picture = machine::render(pc_machine);
  } else {
    const int status = start::run_program(pc_machine, command.name.c_str(), [&] {
      try {
        p.program(argc, argv);
      } catch (const machine::ProgramBreak&) {
      }
      if (count == 0 && !snap) picture = machine::render(pc_machine);
      return 0;
    });
    if (status != 0) {
      if (!host.stop_message().empty()) std::cerr << command.name << ": " << host.stop_message() << "\n";
      return status;
    }
  }
  if (!picture) {
    std::cerr << command.name << ": no snapshot " << *snap << " (the run took " << count << ")\n";
    return 1;
  }
  std::optional<Crop> part =
      clip_crop(crop.value_or(Crop{0, 0, picture->width, picture->height}), picture->width, picture->height, message);
  if (!part) {
    std::cerr << command.name << ": " << message << "\n";
    return 1;
  }
  machine::Image image = crop_and_scale(*picture, *part, scale);
  if (!tools::write_png(out_file->string(), image.width, image.height, image.rgba)) {
    std::cerr << command.name << ": cannot write " << out_path << "\n";
    return 1;
  }
  return 0;
}

}  // namespace hosts::headless
