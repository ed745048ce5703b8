// screenshot [--issue FOLDER] [--time SECONDS] [--max-ms N] [--snap N] [--scale K] [--crop X,Y,W,H] SCRIPT OUT.png
// screenshot --preview [--issue FOLDER] [--scale K] [--crop X,Y,W,H] OUT.png
//
// Writes a PNG of what the VGA monitor shows of the headless machine.
//
// With a SCRIPT (a file, or - for standard input), the viewer runs in its issue folder as
// viewer-script runs it (the same "end" rule included), and the picture is that of the last
// snapshot (or of snapshot N, counted from 0 as viewer-script numbers them). The viewer ends by setting text mode 3, so the screen
// after its end is shown only when the run took no snapshot at all.
//
// With --preview, brolik.fnt is loaded from the current directory (the issue folder) and one
// screen shows the magazine's own glyphs where the viewer uses them: the name picture in the
// title's red, the background pattern, a frame with the reader's scroll bar, blocks of the game
// side by side, and the game's help line with the key symbols.
//
// --scale K repeats every pixel K times each way; --crop takes a part of the picture first.
// Exit status: 0, 1 for a bad script or snapshot number, 2 for a wrong command line or when the
// run passed --max-ms of virtual time.

#include <filesystem>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "data/background_pattern.h"
#include "data/name_logo.h"
#include "host/command_line.h"
#include "host/issue_folder.h"
#include "kit/cells.h"
#include "kit/fonts.h"
#include "kit/palette.h"
#include "machine/codepage.h"
#include "machine/frontends/headless/headless.h"
#include "machine/frontends/run_program.h"
#include "machine/machine.h"
#include "machine/pc.h"
#include "machine/session.h"
#include "machine/raster.h"
#include "tools/png.h"
#include "tools/screenshot_options.h"
#include "tools/script_runner.h"
#include "viewer/issue_files.h"
#include "viewer/viewer.h"

namespace {

host::Command screenshot_command(const char* argv0) {
  host::Command c;
  c.name = host::program_name(argv0, "screenshot");
  c.synopsis = c.name + " [--issue FOLDER] [--time SECONDS] [--max-ms N] [--snap N] [--scale K] [--crop X,Y,W,H] SCRIPT OUT.png\n" +
               c.name + " --preview [--issue FOLDER] [--scale K] [--crop X,Y,W,H] OUT.png";
  c.details =
      "A PNG of the viewer's screen on the headless machine, through the VGA raster: after SCRIPT\n"
      "(as viewer-script takes it), the last snapshot or snapshot N; with --preview, one screen of\n"
      "the issue font's own glyphs.\n\n"
      "  --issue FOLDER   the issue's folder (default: here when it holds brl1.dat, else the installed one)\n"
      "  --time SECONDS   the calendar time the viewer starts at (default 0)\n"
      "  --max-ms N       stop with status 2 past N ms of virtual time (default 600000)\n"
      "  --snap N         the picture of snapshot N (from 0) instead of the last\n"
      "  --scale K        every pixel K times each way (1-16)\n"
      "  --crop X,Y,W,H   a part of the picture, before scaling\n"
      "  --help, --version\n";
  return c;
}

// `c` lies inside the picture (clip_crop).
machine::Image crop_and_scale(const machine::Image& in, tools::Crop c, int scale) {
  machine::Image out{c.w * scale, c.h * scale, {}};
  out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x)
      for (int k = 0; k < 4; ++k)
        out.rgba[(static_cast<std::size_t>(y) * out.width + x) * 4 + k] =
            in.rgba[(static_cast<std::size_t>(c.y + y / scale) * in.width + c.x + x / scale) * 4 + k];
  return out;
}

void set_dac(std::uint8_t reg, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  pc::outp(0x3C8, reg);
  pc::outp(0x3C9, r);
  pc::outp(0x3C9, g);
  pc::outp(0x3C9, b);
}

// One screen with every glyph of the magazine's own where the viewer puts it.
void draw_preview() {
  load_polish_glyphs();
  load_font_file(issue_files[0]);
  clear_screen();
  set_cursor(0);

  // The background pattern in red over rows 13-23, cycling on across row ends from row 13's start.
  text_attr = 0x0C;
  int index = 0;
  for (int row = 13; row < 24; ++row)
    for (int col = 0; col < 80; ++col) {
      put_char(static_cast<std::uint8_t>(col), static_cast<std::uint8_t>(row), background_pattern[index]);
      index = index == 6 ? 0 : index + 1;
    }

  // The name picture where the title screen draws it, in the red it fades in to (here through
  // colour 4, which nothing else on this screen uses).
  set_dac(colour_registers[4], 62, 0, 0);
  text_attr = 0x04;
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j < 60; ++j)
      if (name_logo[i][j] != ' ')
        put_char(static_cast<std::uint8_t>(10 + j), static_cast<std::uint8_t>(2 + i), static_cast<std::uint8_t>(name_logo[i][j]));

  // The reader's frame with its scroll bar over the right frame line: top end, track, thumb,
  // bottom end.
  text_attr = 0x0A;
  const std::uint8_t left = 50, right = 79, top = 14, bottom = 23;
  for (std::uint8_t c = left + 1; c < right; ++c) {
    put_char(c, top, 205);
    put_char(c, bottom, 205);
  }
  for (std::uint8_t r = top + 1; r < bottom; ++r) {
    put_char(left, r, 186);
    fill_chars(left + 1, r, right - 1, r, ' ');
    put_char(right, r, 174);
  }
  put_char(left, top, 201);
  put_char(right, top, 187);
  put_char(left, bottom, 200);
  put_char(right, bottom, 188);
  put_char(right, top + 1, 172);
  put_char(right, top + 4, 173);
  put_char(right, bottom - 1, 170);
  text_attr = 0x07;
  put_string(left + 2, top + 1, "Tekst artykułu, obok pasek"_cp);
  put_string(left + 2, top + 2, "przewijania na ramce.     "_cp);

  // Blocks of the game, two columns a cell: settled ones in a row and a stack, a falling piece.
  const std::uint8_t falling[] = {229, 230, 0}, settled[] = {231, 232, 0};
  const std::uint8_t colours[] = {0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F};
  for (int i = 0; i < 8; ++i) {
    text_attr = colours[i % 6];
    put_string(static_cast<std::uint8_t>(4 + 2 * i), 22, reinterpret_cast<const char*>(settled));
    if (i < 3) put_string(static_cast<std::uint8_t>(4 + 2 * i), 21, reinterpret_cast<const char*>(settled));
  }
  text_attr = 0x0E;
  put_string(12, 18, reinterpret_cast<const char*>(falling));
  put_string(14, 18, reinterpret_cast<const char*>(falling));
  put_string(16, 18, reinterpret_cast<const char*>(falling));
  put_string(14, 19, reinterpret_cast<const char*>(falling));

  // The game's help line with the Left, Right and Down key symbols.
  const char help[] = {' ', ' ', '~', char(137), ' ', char(138), ' ', char(25), '\0'};
  text_attr = 0x71;
  fill_chars(0, 24, 79, 24, ' ');
  fill_attrs(0, 24, 79, 24, 0x71);
  put_highlighted(0, 24, 0x7F, help);
  put_highlighted(7, 24, 0x7F, "~ - ruch klocka    ~SPACJA~ - obrót klocka    ~ESC~ - opuszczenie gry"_cp);
}

}  // namespace

int main(int argc, char** argv) {
  const host::Command command = screenshot_command(argc > 0 ? argv[0] : nullptr);
  if (std::optional<int> done = host::help_or_version(command, argc, argv)) return *done;
  std::string message;
  std::optional<tools::ScreenshotOptions> options =
      tools::parse_screenshot_options(std::vector<std::string>(argv + 1, argv + argc), message);
  if (!options) {
    if (message.empty()) return host::usage_error(command);
    std::cerr << command.name << ": " << message << "\n";
    return 1;
  }
  const auto& [time_s, max_ms, scale, snap, crop, preview, paths, issue_folder] = *options;
  const char* issue = issue_folder ? issue_folder->c_str() : nullptr;
  const std::string& out_path = paths.back();

  machine::headless::Script script;
  if (!preview) {
    std::string why;
    const std::optional<std::string> source = tools::read_script_source(paths[0], &why);
    if (!source) {
      std::cerr << "screenshot: cannot read " << paths[0] << ": " << why << "\n";
      return 1;
    }
    try {
      script = machine::headless::parse_script(*source);
    } catch (const machine::headless::ScriptError& e) {
      std::cerr << "screenshot: " << paths[0] << ": " << e.what() << "\n";
      return 1;
    }
  }

  // The output path is taken before the viewer moves into its issue folder.
  std::error_code ec;
  const std::filesystem::path out_file = std::filesystem::absolute(out_path, ec);
  if (ec || !host::enter_issue_folder(command.name, issue)) return 1;

  machine::headless::Headless frontend(std::move(script), max_ms);
  frontend.end_on_poll(true);
  machine::Machine pc_machine(frontend);
  pc_machine.set_calendar_base(static_cast<std::uint32_t>(time_s));
  std::optional<machine::Image> picture;
  int count = 0;
  // The machine is in the snapshot's state while the sink runs: render it there.
  frontend.on_snapshot([&](const machine::headless::Snapshot& s) {
    ++count;
    if (!snap || s.n == *snap) picture = machine::render(pc_machine);
  });
  if (preview) {
    pc::Session session(pc_machine);
    draw_preview();
    picture = machine::render(pc_machine);
  } else {
    const int status = machine::run_program(pc_machine, command.name.c_str(), [&] {
      try {
        run_viewer(argc, argv);
      } catch (const machine::ProgramBreak&) {
      }
      if (count == 0 && !snap) picture = machine::render(pc_machine);
      return 0;
    });
    if (status != 0) {
      if (!frontend.stop_message().empty()) std::cerr << "screenshot: " << frontend.stop_message() << "\n";
      return status;
    }
  }
  if (!picture) {
    std::cerr << "screenshot: no snapshot " << *snap << " (the run took " << count << ")\n";
    return 1;
  }
  std::optional<tools::Crop> part = clip_crop(crop.value_or(tools::Crop{0, 0, picture->width, picture->height}),
                                             picture->width, picture->height, message);
  if (!part) {
    std::cerr << command.name << ": " << message << "\n";
    return 1;
  }
  machine::Image image = crop_and_scale(*picture, *part, scale);
  if (!tools::write_png(out_file.string(), image.width, image.height, image.rgba)) {
    std::cerr << "screenshot: cannot write " << out_path << "\n";
    return 1;
  }
  return 0;
}
