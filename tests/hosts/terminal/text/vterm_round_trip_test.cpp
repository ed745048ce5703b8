// Our bytes fed to libvterm, a terminal emulator of its own: after every frame of a random
// sequence its screen must hold exactly the frame. This catches what byte tests cannot see: a
// skipped cell, a colour the pen was wrongly believed to have, a cursor in the wrong place.
#include <gtest/gtest.h>
#include <vterm.h>

#include <memory>
#include <random>
#include <string>

#include "hosts/terminal/text/renderer.h"

namespace {

using namespace hosts::terminal;

class VirtualTerminal {
 public:
  VirtualTerminal(int columns, int rows) : vt_(vterm_new(rows, columns), vterm_free) {
    vterm_set_utf8(vt_.get(), 1);
    screen_ = vterm_obtain_screen(vt_.get());
    vterm_screen_reset(screen_, 1);
  }
  void write(const std::string& bytes) { vterm_input_write(vt_.get(), bytes.data(), bytes.size()); }

  // Empty when the screen shows the frame, else the first difference.
  std::string differences(const Frame& f) const {
    for (int y = 0; y < f.height; ++y)
      for (int x = 0; x < f.width; ++x) {
        VTermScreenCell cell;
        vterm_screen_get_cell(screen_, VTermPos{y, x}, &cell);
        const Cell& want = f.at(x, y);
        const std::string at = " at " + std::to_string(x) + "," + std::to_string(y);
        char32_t ch = cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
        if (ch != want.ch) return "character " + std::to_string(ch) + " instead of " + std::to_string(want.ch) + at;
        if (cell.width != 1) return "width " + std::to_string(cell.width) + at;
        if (colour_of(cell.bg) != want.bg) return "background" + at;
        if (want.fg != no_colour && colour_of(cell.fg) != want.fg) return "foreground" + at;
        if (static_cast<bool>(cell.attrs.underline) != want.underline) return "underline" + at;
      }
    return {};
  }

 private:
  static Colour colour_of(const VTermColor& c) {
    if (VTERM_COLOR_IS_DEFAULT_FG(&c) || VTERM_COLOR_IS_DEFAULT_BG(&c)) return no_colour;
    if (VTERM_COLOR_IS_INDEXED(&c)) return indexed_colour(c.indexed.idx);
    return rgb_colour(c.rgb.red, c.rgb.green, c.rgb.blue);
  }

  std::unique_ptr<VTerm, void (*)(VTerm*)> vt_;
  VTermScreen* screen_ = nullptr;
};

// Random frames that change the way screens do: a few cells, a box filled, one colour replaced
// everywhere (a fade), or everything.
class FrameSource {
 public:
  FrameSource(unsigned seed, int w, int h, bool truecolor) : rng_(seed), w_(w), h_(h), truecolor_(truecolor) {
    for (int i = 0; i < 6; ++i) palette_.push_back(random_colour());
  }

  Frame first() {
    Frame f(w_, h_);
    for (Cell& c : f.cells) c = random_cell();
    return f;
  }

  Frame next(Frame f) {
    switch (pick(5)) {
      case 0:  // a few cells
        for (int n = pick(8) + 1; n > 0; --n) f.at(pick(w_), pick(h_)) = random_cell();
        break;
      case 1: {  // a box
        const int x0 = pick(w_), y0 = pick(h_), x1 = x0 + pick(w_ - x0), y1 = y0 + pick(h_ - y0);
        const Cell fill = random_cell();
        for (int y = y0; y <= y1; ++y)
          for (int x = x0; x <= x1; ++x) f.at(x, y) = fill;
        break;
      }
      case 2: {  // one colour becomes another, wherever it is drawn
        const Colour from = palette_[static_cast<std::size_t>(pick(6))];
        const Colour to = random_colour();
        for (Cell& c : f.cells) c = make_cell(c.ch, c.fg == from ? to : c.fg, c.bg == from ? to : c.bg, c.underline);
        palette_[static_cast<std::size_t>(pick(6))] = to;
        break;
      }
      case 3:  // a row of text in one colour, like a line of an article
      {
        const int y = pick(h_);
        const Colour fg = palette_[static_cast<std::size_t>(pick(6))], bg = palette_[static_cast<std::size_t>(pick(6))];
        for (int x = 0; x < w_; ++x) f.at(x, y) = make_cell(random_char(), fg, bg);
        break;
      }
      default: f = first();
    }
    return f;
  }

 private:
  int pick(int n) { return n <= 0 ? 0 : static_cast<int>(rng_() % static_cast<unsigned>(n)); }
  Colour random_colour() {
    if (!truecolor_) return indexed_colour(static_cast<std::uint8_t>(16 + pick(240)));
    return rgb_colour(static_cast<std::uint8_t>(pick(256)), static_cast<std::uint8_t>(pick(256)),
                      static_cast<std::uint8_t>(pick(256)));
  }
  char32_t random_char() {
    static constexpr char32_t chars[] = {U' ', U' ', U' ', U'a', U'b', U'Z', U'.', U'~', U'ą', U'ł', U'Ż',
                                         U'─', U'║', U'╔', U'▀', U'▄', U'░', U'▒', U'█', U'☺', U'♪', U'■'};
    return chars[pick(sizeof chars / sizeof chars[0])];
  }
  Cell random_cell() {
    return make_cell(random_char(), palette_[static_cast<std::size_t>(pick(6))],
                     palette_[static_cast<std::size_t>(pick(6))], pick(20) == 0);
  }

  std::mt19937 rng_;
  int w_, h_;
  bool truecolor_;
  std::vector<Colour> palette_;
};

struct Screen {
  const char* what;
  int columns, rows;
  TerminalSetup caps;
};

TEST(VtermRoundTrip, RandomFrameSequencesLeaveTheScreenEqualToEachFrame) {
  const Screen setups[] = {
      {"80x25, 24-bit", 80, 25, {.truecolor = true}},
      {"100x30, 24-bit", 100, 30, {.truecolor = true}},
      {"80x25, 256 colours", 80, 25, {.truecolor = false}},
      {"80x25, ambiguous-width fallback", 80, 25, {.truecolor = true, .reposition_after_non_ascii = true}},
      {"7x3, small", 7, 3, {.truecolor = true}},
  };
  for (const Screen& setup : setups) {
    for (unsigned seed = 1; seed <= 8; ++seed) {
      VirtualTerminal vt(setup.columns, setup.rows);
      Renderer renderer(setup.caps);
      FrameSource source(seed, setup.columns, setup.rows, setup.caps.truecolor);
      Frame f = source.first();
      for (int step = 0; step < 40; ++step) {
        vt.write(renderer.render(f));
        const std::string diff = vt.differences(f);
        ASSERT_EQ(diff, "") << setup.what << ", seed " << seed << ", frame " << step;
        if (step == 20) renderer.invalidate();  // as after a stop and continue
        f = source.next(f);
      }
    }
  }
}

}  // namespace
