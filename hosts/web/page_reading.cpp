#include "hosts/web/page_reading.h"

#include <emscripten.h>

#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "hosts/web/web_host.h"
#include "machine/machine.h"
#include "machine/video.h"

namespace {

// The page copies both at once: they are only valid during the call. The bodies are JavaScript,
// which clang-format would lay out as C++ (and cut `!==` in two).
// clang-format off
EM_JS(void, js_screen_read, (const char* text, const std::uint8_t* attributes, int count, int waiting), {
  Module.page.screenRead(UTF8ToString(text), HEAPU8.slice(attributes, attributes + count), waiting !== 0);
});
EM_JS(void, js_file_problem, (const char* line), { Module.page.fileProblem(UTF8ToString(line)); });
// clang-format on

}  // namespace

namespace hosts::web {

using machine::Machine;
using machine::ScreenReading;

namespace {

// How long a screen a program polls over (the title's prompt, a game) must stay as it is before
// the page reads it: a screen that changes at every frame is not read at every frame.
constexpr std::uint64_t settled_us = 500'000;
// How often a program that polls has its screen looked at: a game checks for a key every 10 ms,
// and looking costs a pass over the screen's cells each time. Looks this far apart still see the
// screen settle within a twentieth of a second of when it did.
constexpr std::uint64_t poll_look_us = 50'000;

// What the screen's text is made of: the mode (none in graphics) and the character of each cell.
struct ScreenCells {
  bool text_mode = false;
  std::array<std::uint8_t, machine::text_rows * machine::text_columns> codes{};

  bool operator==(const ScreenCells& o) const {
    // memcmp: at -Os a byte-wise std::equal is a call per cell, at every poll.
    return text_mode == o.text_mode && std::memcmp(codes.data(), o.codes.data(), codes.size()) == 0;
  }
};

ScreenCells cells_of(const Machine& m) {
  ScreenCells out;
  const machine::Video& v = m.video();
  out.text_mode = v.mode() != 0x13;
  if (!out.text_mode) return out;
  for (std::size_t i = 0; i < out.codes.size(); ++i) out.codes[i] = v.text_memory()[i * 2];
  return out;
}

struct ScreenReader {
  const ScreenReading* reading;
  std::string told;     // the text the page has
  std::string changed;  // a text not yet told, since changed_us
  std::uint64_t changed_us = 0;
  std::optional<ScreenCells> looked_at;  // the cells at the last look
  std::string looked_text;               // and the text they made
  std::uint64_t looked_us = 0;           // when

  void tell(Machine& m, std::string text, bool waiting) {
    const auto attributes = machine::screen_attributes(m);
    js_screen_read(text.c_str(), attributes.data(), static_cast<int>(attributes.size()), waiting ? 1 : 0);
    told = std::move(text);
    changed.clear();
  }
};

}  // namespace

void tell_page_at_key_waits(WebHost& host, const ScreenReading& reading) {
  host.on_key_wanted([reader = std::make_shared<ScreenReader>(ScreenReader{&reading, {}, {}, 0, {}, {}, 0})](
                         Machine& m, bool must_wait) {
    if (!must_wait && reader->looked_at && m.now_us() - reader->looked_us < poll_look_us) return;
    reader->looked_us = m.now_us();
    // The same cells as at the last look make the same text: a poll over a screen that stays as
    // it is (a game's loop, a pulsing prompt, where only colours change) makes no text anew.
    ScreenCells cells = cells_of(m);
    if (!reader->looked_at || *reader->looked_at != cells) {
      reader->looked_at = cells;
      reader->looked_text = machine::screen_text(m, *reader->reading);
    }
    const std::string& text = reader->looked_text;
    if (must_wait) {
      reader->tell(m, text, true);
      return;
    }
    // A program that polls for a key: its screen is told once it has settled.
    if (text == reader->told) {
      reader->changed.clear();
    } else if (text != reader->changed) {
      reader->changed = text;
      reader->changed_us = m.now_us();
    } else if (m.now_us() - reader->changed_us >= settled_us) {
      reader->tell(m, text, false);
    }
  });
}

int tell_page_file_problems(const char* name, start::FolderCheck check) {
  // The module's file system runs the program in its root, where the page put the files.
  char here[4096];
  const std::vector<std::string> problems = check(getcwd(here, sizeof here) ? here : ".");
  for (const std::string& line : problems) {
    std::fprintf(stderr, "%s: %s\n", name, line.c_str());
    js_file_problem(line.c_str());
  }
  return static_cast<int>(problems.size());
}

}  // namespace hosts::web
