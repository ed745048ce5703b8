// The terminal renderer replaying fixed screen sequences, with the bytes and the CPU time of each
// present, next to a naive renderer that rewrites every cell with both its colours:
//   still      the same screen again
//   one_cell   one character changing
//   full       two typical screens in turn (background pattern, framed boxes, lines of text)
//   fade       one DAC register stepped through its 64 levels from black to grey and back
//   wipe       one screen wiped diagonally over the other in 52 steps, and back
// Beside them, what composing a whole frame costs, and what the host's present costs (a look, the
// change tracker, the cells it found changed). After the timings it checks the targets: a still
// screen sends nothing; a fade step sends exactly the cells drawn in that colour; a full change
// costs at most a third of the naive bytes; the host's present sends what the whole frame does.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "apps/terminal_glyphs.h"
#include "base/codepage.h"
#include "hosts/terminal/text/compose.h"
#include "hosts/terminal/text/cursor_moves.h"
#include "hosts/terminal/text/renderer.h"
#include "kit/cells.h"
#include "machine/monitor.h"
#include "tests/support/headless_session.h"

namespace {

using namespace hosts::terminal;

// --- The screens -----------------------------------------------------------------------------

void frame_box(std::uint8_t left, std::uint8_t top, std::uint8_t right, std::uint8_t bottom, std::uint8_t attr) {
  text_attr = attr;
  fill_chars(left, top, right, bottom, ' ');
  fill_attrs(left, top, right, bottom, attr);
  for (std::uint8_t c = left + 1; c < right; ++c) set_char(c, top, 0xCD), set_char(c, bottom, 0xCD);
  for (std::uint8_t r = top + 1; r < bottom; ++r) set_char(left, r, 0xBA), set_char(right, r, 0xBA);
  set_char(left, top, 0xC9);
  set_char(right, top, 0xBB);
  set_char(left, bottom, 0xC8);
  set_char(right, bottom, 0xBC);
}

const char* const words[] = {"Brolik",  "numer", "siódmy", "styczeń", "2000",  "gra",     "KWADRO",   "artykuł",
                             "autorzy", "pomoc", "tekst",  "ekran",   "kolor", "klawisz", "czcionka", "dysk"};

void text_line(std::uint8_t col, std::uint8_t row, std::uint8_t width, unsigned seed, std::uint8_t attr) {
  text_attr = attr;
  std::string line;
  while (line.size() < width) {
    line += words[seed++ * 7 % 16];
    line += ' ';
  }
  line.resize(width);
  auto cp = codepage::to_cp852(line);
  put_string(col, row, cp ? cp->c_str() : line.c_str());
}

// The table of contents: a background pattern, a box of sections, a box of articles, a status bar.
void draw_menu() {
  text_attr = 0x19;
  fill_chars(0, 0, 79, 24, 0xB1);
  fill_attrs(0, 0, 79, 24, 0x19);
  frame_box(2, 2, 24, 12, 0x1F);
  for (std::uint8_t i = 0; i < 8; ++i) text_line(4, static_cast<std::uint8_t>(3 + i), 18, i, 0x1E);
  frame_box(27, 2, 77, 19, 0x3F);
  for (std::uint8_t i = 0; i < 16; ++i)
    text_line(29, static_cast<std::uint8_t>(3 + i), 46, i + 3u, i == 4 ? 0x4F : 0x30);
  frame_box(2, 20, 77, 23, 0x70);
  for (std::uint8_t i = 0; i < 2; ++i) text_line(4, static_cast<std::uint8_t>(21 + i), 72, i + 9u, 0x74);
  text_attr = 0x70;
  fill_chars(0, 24, 79, 24, ' ');
  fill_attrs(0, 24, 79, 24, 0x70);
  put_string(1, 24, "F1 pomoc   Enter czytaj   Spacja autorzy   F5 KWADRO   Esc koniec");
}

// The article reader: one big box of text in grey, a scroll bar, a status bar.
void draw_reader() {
  frame_box(0, 0, 79, 23, 0x17);
  for (std::uint8_t i = 0; i < 22; ++i)
    text_line(2, static_cast<std::uint8_t>(1 + i), i % 5 == 4 ? 40 : 74, i * 3u + 1, 0x17);
  text_attr = 0x13;
  fill_chars(78, 1, 78, 22, 0xB0);
  fill_attrs(78, 1, 78, 22, 0x13);
  set_char(78, 5, 0xDB);
  text_attr = 0x30;
  fill_chars(0, 24, 79, 24, ' ');
  fill_attrs(0, 24, 79, 24, 0x30);
  put_string(1, 24, "PgUp PgDn Home End: przewijanie   Esc: powrót");
}

const TerminalSetup truecolor{.truecolor = true};

// A scene: screens drawn one after another in one session, with `shot` called at each present.
using Shot = std::function<void(test::HeadlessSession&)>;
using Scene = void (*)(const Shot&);

void still(const Shot& shot) {
  test::HeadlessSession s;
  set_cursor(0);
  draw_menu();
  shot(s);
}

void one_cell(const Shot& shot) {
  test::HeadlessSession s;
  set_cursor(0);
  draw_menu();
  shot(s);
  set_char(40, 10, 'X');
  shot(s);
}

// Each screen draws every cell, so the one drawn before leaves nothing behind.
void full(const Shot& shot) {
  test::HeadlessSession s;
  set_cursor(0);
  draw_menu();
  shot(s);
  draw_reader();
  shot(s);
}

// Text colour 7 shows DAC register 7: stepped 0..63 and back, as the reader fades its text in.
constexpr std::uint8_t fade_register = 7;

void set_grey(std::uint8_t v) {
  pc::outp(0x3C8, fade_register);
  for (int i = 0; i < 3; ++i) pc::outp(0x3C9, v);
}

void fade(const Shot& shot) {
  test::HeadlessSession s;
  set_cursor(0);
  draw_reader();
  // 0 ... 63 and 62 ... 1: every present, the turn and the wrap to 0 included, is one step.
  for (int v = 0; v < 64; ++v) set_grey(static_cast<std::uint8_t>(v)), shot(s);
  for (int v = 62; v >= 1; --v) set_grey(static_cast<std::uint8_t>(v)), shot(s);
}

// The cells drawn in the fading colour: a visible glyph in it, or a background of it.
int fade_colour_cells() {
  test::HeadlessSession s;
  draw_reader();
  int n = 0;
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 80; ++c) {
      const std::uint8_t ch = s.ch(c, r), attr = s.attr(c, r);
      const bool blank = ch == ' ' || ch == 0 || ch == 0xFF;
      if (((attr & 0x0F) == fade_register && !blank) || ((attr >> 4) & 0x07) == fade_register) ++n;
    }
  return n;
}

// Diagonals c + r = 2k and 2k + 1 at step k: 52 steps cover the 104 diagonals.
void wipe(const Shot& shot) {
  // Sessions do not nest: the menu's screen is drawn and kept before the reader's session starts.
  std::vector<std::uint8_t> menu;
  {
    test::HeadlessSession menu_s;
    draw_menu();
    menu.assign(pc::text_memory(), pc::text_memory() + 4000);
  }
  test::HeadlessSession s;
  set_cursor(0);
  draw_reader();
  std::vector<std::uint8_t> reader(pc::text_memory(), pc::text_memory() + 4000);
  auto step = [&](int k, const std::vector<std::uint8_t>& to) {
    for (int r = 0; r < 25; ++r)
      for (int c = 0; c < 80; ++c)
        if (c + r == 2 * k || c + r == 2 * k + 1)
          for (int b = 0; b < 2; ++b)
            pc::text_memory()[r * 160 + c * 2 + b] = to[static_cast<std::size_t>(r * 160 + c * 2 + b)];
    shot(s);
  };
  for (int k = 0; k < 52; ++k) step(k, menu);
  for (int k = 0; k < 52; ++k) step(k, reader);
}

Frame compose(test::HeadlessSession& s) {
  Composer c(truecolor, magazine_glyphs());
  return c.compose(s.machine, 80, 25);
}

struct Sequence {
  std::vector<Frame> frames;  // presented in turn, over and over, after frames.back()
};

Sequence frames_of(Scene scene) {
  Sequence q;
  scene([&q](test::HeadlessSession& s) { q.frames.push_back(compose(s)); });
  return q;
}

// --- The naive renderer ----------------------------------------------------------------------

std::string naive_render(const Frame& f) {
  std::string out;
  for (int y = 0; y < f.height; ++y) {
    append_cup(out, 0, y);
    for (int x = 0; x < f.width; ++x) {
      const Cell& c = f.at(x, y);
      append_colour(out, c.fg == no_colour ? c.bg : c.fg, false);
      append_colour(out, c.bg, true);
      utf8::append(out, c.ch);
    }
  }
  return out;
}

// --- The benchmarks --------------------------------------------------------------------------

void run(benchmark::State& state, const Sequence& q, bool naive) {
  Renderer r(truecolor);
  r.render(q.frames.back());
  std::size_t i = 0, bytes = 0, cells = 0, presents = 0;
  for (auto _ : state) {
    const Frame& f = q.frames[i];
    i = (i + 1) % q.frames.size();
    std::string out = naive ? naive_render(f) : r.render(f);
    benchmark::DoNotOptimize(out.data());
    bytes += out.size();
    cells += naive ? f.cells.size() : static_cast<std::size_t>(r.cells_written());
    ++presents;
  }
  state.counters["bytes/present"] = benchmark::Counter(static_cast<double>(bytes) / static_cast<double>(presents));
  state.counters["cells/present"] = benchmark::Counter(static_cast<double>(cells) / static_cast<double>(presents));
}

#define SCENE(name)                                 \
  void BM_##name(benchmark::State& state) {         \
    static const Sequence q = frames_of(name);      \
    run(state, q, false);                           \
  }                                                 \
  void BM_##name##_naive(benchmark::State& state) { \
    static const Sequence q = frames_of(name);      \
    run(state, q, true);                            \
  }                                                 \
  BENCHMARK(BM_##name);                             \
  BENCHMARK(BM_##name##_naive)

// What composing a whole frame from the machine costs.
void BM_compose_text(benchmark::State& state) {
  test::HeadlessSession s;
  draw_menu();
  Composer c(truecolor, magazine_glyphs());
  for (auto _ : state) benchmark::DoNotOptimize(c.compose(s.machine, 80, 25).cells.data());
}
BENCHMARK(BM_compose_text);

void BM_compose_mode13(benchmark::State& state) {
  test::HeadlessSession s;
  pc::set_video_mode(0x13);
  for (int i = 0; i < 64000; ++i) pc::frame_buffer()[i] = static_cast<std::uint8_t>(i * 7 / 3);
  Composer c(truecolor, magazine_glyphs());
  for (auto _ : state) benchmark::DoNotOptimize(c.compose(s.machine, 80, 25).cells.data());
}
BENCHMARK(BM_compose_mode13);

// What the host's present costs where nothing changed, as at most frames: a look at the machine,
// the change tracker finding nothing, no bytes. And where one cell changes each time.
void present_still(benchmark::State& state, void (*draw)()) {
  test::HeadlessSession s;
  set_cursor(0);
  draw();
  Composer c(truecolor, magazine_glyphs());
  Renderer r(truecolor);
  machine::MonitorState look;
  for (auto _ : state) {
    machine::read_monitor_state(s.machine, look);
    benchmark::DoNotOptimize(c.present(look, 80, 25, r).data());
  }
}
void BM_present_text_still(benchmark::State& state) { present_still(state, draw_menu); }
BENCHMARK(BM_present_text_still);

void draw_mode13() {
  pc::set_video_mode(0x13);
  for (int i = 0; i < 64000; ++i) pc::frame_buffer()[i] = static_cast<std::uint8_t>(i * 7 / 3);
}
void BM_present_mode13_still(benchmark::State& state) { present_still(state, draw_mode13); }
BENCHMARK(BM_present_mode13_still);

void BM_present_one_cell(benchmark::State& state) {
  test::HeadlessSession s;
  set_cursor(0);
  draw_menu();
  Composer c(truecolor, magazine_glyphs());
  Renderer r(truecolor);
  machine::MonitorState look;
  std::size_t bytes = 0, presents = 0;
  for (auto _ : state) {
    set_char(40, 10, presents % 2 ? 'X' : 'Y');
    machine::read_monitor_state(s.machine, look);
    const std::string out = c.present(look, 80, 25, r);
    benchmark::DoNotOptimize(out.data());
    if (presents++ > 0) bytes += out.size();  // the first present draws the whole screen
  }
  state.counters["bytes/present"] =
      benchmark::Counter(static_cast<double>(bytes) / static_cast<double>(std::max<std::size_t>(presents - 1, 1)));
}
BENCHMARK(BM_present_one_cell);

SCENE(still);
SCENE(one_cell);
SCENE(full);
SCENE(fade);
SCENE(wipe);

// --- The targets -----------------------------------------------------------------------------

struct Totals {
  double bytes = 0, naive_bytes = 0;
  int min_changed = 1 << 30, max_changed = 0, max_written = 0;
};

Totals measure(const Sequence& q) {
  Renderer r(truecolor);
  r.render(q.frames.back());
  Totals t;
  for (const Frame& f : q.frames) {
    t.bytes += static_cast<double>(r.render(f).size());
    t.naive_bytes += static_cast<double>(naive_render(f).size());
    t.min_changed = std::min(t.min_changed, r.cells_changed());
    t.max_changed = std::max(t.max_changed, r.cells_changed());
    t.max_written = std::max(t.max_written, r.cells_written());
  }
  t.bytes /= static_cast<double>(q.frames.size());
  t.naive_bytes /= static_cast<double>(q.frames.size());
  return t;
}

// A scene presented as the terminal host presents it (the change tracker handing the renderer
// what changed) beside its whole frames rendered: how many presents, and how many of them sent
// the same bytes.
std::pair<int, int> present_against_whole_frames(Scene scene) {
  Composer presenting(truecolor, magazine_glyphs()), whole(truecolor, magazine_glyphs());
  Renderer to_terminal(truecolor), reference(truecolor);
  int presents = 0, same = 0;
  scene([&](test::HeadlessSession& s) {
    const std::string sent = presenting.present(machine::monitor_state(s.machine), 80, 25, to_terminal);
    ++presents;
    same += sent == reference.render(whole.compose(s.machine, 80, 25));
  });
  return {presents, same};
}

bool report_targets() {
  bool all = true;
  auto line = [&](const char* target, const std::string& measured, bool ok) {
    std::printf("  %-52s %-40s %s\n", target, measured.c_str(), ok ? "ok" : "MISSED");
    all = all && ok;
  };
  std::printf("\nTargets (24-bit colour, 80x25):\n");
  const Totals st = measure(frames_of(still));
  line("still screen: 0 bytes a present", std::to_string(static_cast<long>(st.bytes)) + " bytes", st.bytes == 0);
  const Totals fd = measure(frames_of(fade));
  const int colour_cells = fade_colour_cells();
  line("fade step: only the cells drawn in that colour",
       std::to_string(fd.min_changed) + "-" + std::to_string(fd.max_changed) + " cells changed of " +
           std::to_string(colour_cells) + " in it",
       fd.min_changed == colour_cells && fd.max_changed == colour_cells);
  // Unchanged cells written again are blanks between changed ones where one byte each is shorter
  // than a cursor move.
  line("  (fade step: unchanged cells written instead of a move)", std::to_string(fd.max_written - fd.max_changed),
       true);
  const Totals fl = measure(frames_of(full));
  char ratio[64];
  std::snprintf(ratio, sizeof ratio, "%.0f of %.0f naive bytes (1/%.1f)", fl.bytes, fl.naive_bytes,
                fl.naive_bytes / fl.bytes);
  line("full-screen change: at most 1/3 of the naive bytes", ratio, fl.bytes * 3 <= fl.naive_bytes);
  for (auto [name, scene] : {std::pair{"one cell", &one_cell}, {"fade", &fade}, {"wipe", &wipe}}) {
    const Totals t = measure(frames_of(scene));
    std::snprintf(ratio, sizeof ratio, "%.0f of %.0f naive bytes (1/%.0f)", t.bytes, t.naive_bytes,
                  t.naive_bytes / t.bytes);
    line((std::string("  (") + name + ": bytes a present)").c_str(), ratio, true);
  }
  int presents = 0, same = 0;
  for (Scene scene : {&still, &one_cell, &full, &fade, &wipe}) {
    const auto [n, equal] = present_against_whole_frames(scene);
    presents += n;
    same += equal;
  }
  line("the host's present: the bytes of the whole frame's",
       std::to_string(same) + " of " + std::to_string(presents) + " presents", same == presents);
  return all;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return report_targets() ? 0 : 1;
}
