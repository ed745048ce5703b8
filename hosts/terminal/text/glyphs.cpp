#include "hosts/terminal/text/glyphs.h"

#include <bit>
#include <climits>
#include <optional>
#include <span>

#include "base/codepage.h"
#include "hosts/terminal/text/reference_glyphs.h"
#include "machine/rom_font.h"

namespace hosts::terminal {

using machine::rom_font;

namespace {

// What a reference's table says, as a terminal should be sent it: a soft hyphen is invisible (or
// takes no column) in many terminals, so the hyphen it is drawn as is shown instead.
constexpr char32_t shown_as(char32_t c) {
  if (c == 0 || c == 0xA0) return U' ';
  if (c == 0xAD) return U'-';
  return c;
}

struct Drawing {
  std::array<std::uint8_t, 16> rows{};
  void fill(int first_row, int last_row, std::uint8_t bits) {
    for (int r = first_row; r <= last_row; ++r) rows[static_cast<std::size_t>(r)] |= bits;
  }
  Bitmap bitmap() const { return Bitmap::from_rows(rows.data()); }
};

// Box lines drawn on the ROM's own geometry: its light vertical line's columns and its light
// horizontal line's rows; heavy lines are one pixel wider on each side.
struct LineGeometry {
  std::uint8_t vertical[3] = {0, 0, 0};  // by weight 1, 2
  int h_first[3] = {0, 0, 0}, h_last[3] = {0, 0, 0};
};

LineGeometry rom_line_geometry() {
  LineGeometry g;
  std::uint8_t v = rom_font[0xB3 * 16 + 0];  // │
  if (v == 0) v = 0x18;
  g.vertical[1] = v;
  g.vertical[2] = static_cast<std::uint8_t>(v | v << 1 | v >> 1);
  int first = -1, last = -1;
  for (int r = 0; r < 16; ++r)
    if (rom_font[0xC4 * 16 + static_cast<unsigned>(r)]) {  // ─
      if (first < 0) first = r;
      last = r;
    }
  if (first < 0) first = last = 8;
  g.h_first[1] = first;
  g.h_last[1] = last;
  g.h_first[2] = first > 0 ? first - 1 : first;
  g.h_last[2] = last < 15 ? last + 1 : last;
  return g;
}

// Arms of a box character: up, right, down, left, each 0 (none), 1 (light) or 2 (heavy).
struct BoxChar {
  char32_t ch;
  std::uint8_t up, right, down, left;
};

constexpr BoxChar box_chars[] = {
    {U'─', 0, 1, 0, 1}, {U'│', 1, 0, 1, 0}, {U'┌', 0, 1, 1, 0}, {U'┐', 0, 0, 1, 1}, {U'└', 1, 1, 0, 0},
    {U'┘', 1, 0, 0, 1}, {U'├', 1, 1, 1, 0}, {U'┤', 1, 0, 1, 1}, {U'┬', 0, 1, 1, 1}, {U'┴', 1, 1, 0, 1},
    {U'┼', 1, 1, 1, 1}, {U'━', 0, 2, 0, 2}, {U'┃', 2, 0, 2, 0}, {U'┏', 0, 2, 2, 0}, {U'┓', 0, 0, 2, 2},
    {U'┗', 2, 2, 0, 0}, {U'┛', 2, 0, 0, 2}, {U'┣', 2, 2, 2, 0}, {U'┫', 2, 0, 2, 2}, {U'┳', 0, 2, 2, 2},
    {U'┻', 2, 2, 0, 2}, {U'╋', 2, 2, 2, 2}, {U'╴', 0, 0, 0, 1}, {U'╵', 1, 0, 0, 0}, {U'╶', 0, 1, 0, 0},
    {U'╷', 0, 0, 1, 0}, {U'╸', 0, 0, 0, 2}, {U'╹', 2, 0, 0, 0}, {U'╺', 0, 2, 0, 0}, {U'╻', 0, 0, 2, 0},
};

// What may stand in for what, where a terminal lacks a character: block elements (and the blank)
// for each other, box lines for each other, anything else for anything else. A quadrant's nearest
// by pixels among all may well be a superscript two, or a corner of double lines.
int kind(char32_t c) {
  if (c == U' ' || (c >= 0x2580 && c <= 0x259F)) return 1;
  if (c >= 0x2500 && c <= 0x257F) return 2;
  return 0;
}

// Lines of two weights, the shapes of characters a program's drawings may name, for the stand-in
// of a terminal that draws neither (not candidates themselves).
constexpr BoxChar mixed_box_chars[] = {
    {U'╼', 0, 2, 0, 1},
    {U'╽', 1, 0, 2, 0},
    {U'╾', 0, 1, 0, 2},
    {U'╿', 2, 0, 1, 0},
};

// A line of heavy or mixed weight as the light line of the same arms, a stub as the whole line
// through it: the stand-in of a line where the terminal has only light and double ones. None for
// anything else.
std::optional<char32_t> light_line(char32_t c) {
  for (const auto& table : {std::span<const BoxChar>(box_chars), std::span<const BoxChar>(mixed_box_chars)})
    for (const BoxChar& b : table) {
      if (b.ch != c) continue;
      bool up = b.up, right = b.right, down = b.down, left = b.left;
      if (up + right + down + left == 1) {
        up = down = up || down;
        left = right = left || right;
      }
      for (const BoxChar& l : box_chars)
        if (l.up == up && l.right == right && l.down == down && l.left == left) return l.ch;
    }
  return std::nullopt;
}

Drawing draw_box(const BoxChar& b, const LineGeometry& g) {
  Drawing d;
  // The widest weight present decides where the arms meet.
  int w_v = b.up > b.down ? b.up : b.down;
  int w_h = b.left > b.right ? b.left : b.right;
  if (b.up) d.fill(0, g.h_last[w_h ? w_h : 1], g.vertical[b.up]);
  if (b.down) d.fill(g.h_first[w_h ? w_h : 1], 15, g.vertical[b.down]);
  std::uint8_t centre = g.vertical[w_v ? w_v : 1];
  int lowest_bit = std::countr_zero(centre);       // rightmost column of the vertical
  int highest_bit = 7 - std::countl_zero(centre);  // leftmost column
  if (b.left) d.fill(g.h_first[b.left], g.h_last[b.left], static_cast<std::uint8_t>(0xFF << lowest_bit));
  if (b.right) d.fill(g.h_first[b.right], g.h_last[b.right], static_cast<std::uint8_t>(0xFF >> (7 - highest_bit)));
  return d;
}

}  // namespace

Bitmap Bitmap::from_rows(const std::uint8_t* rows) {
  Bitmap b;
  for (int i = 0; i < 8; ++i) {
    b.top = b.top << 8 | rows[i];
    b.bottom = b.bottom << 8 | rows[8 + i];
  }
  return b;
}

std::vector<GlyphIdentity::Candidate> GlyphIdentity::drawn_candidates() {
  std::vector<Candidate> out;
  auto add = [&](char32_t ch, const Drawing& d) { out.push_back(Candidate{ch, d.bitmap()}); };
  Drawing d;
  // Full block, upper half, the lower eighths, the left eighths, right half, upper and right eighth.
  d.fill(0, 15, 0xFF);
  add(U'█', d);
  d = {};
  d.fill(0, 7, 0xFF);
  add(U'▀', d);
  for (int n = 1; n <= 7; ++n) {  // ▁ ▂ ▃ ▄ ▅ ▆ ▇: the lower n eighths
    d = {};
    d.fill(16 - 2 * n, 15, 0xFF);
    add(static_cast<char32_t>(0x2580 + n), d);
  }
  for (int n = 7; n >= 1; --n) {  // ▉ ▊ ▋ ▌ ▍ ▎ ▏: the left n eighths
    d = {};
    d.fill(0, 15, static_cast<std::uint8_t>(0xFF00 >> n));
    add(static_cast<char32_t>(0x2589 + (7 - n)), d);
  }
  d = {};
  d.fill(0, 15, 0x0F);
  add(U'▐', d);
  d = {};
  d.fill(0, 1, 0xFF);
  add(U'▔', d);
  d = {};
  d.fill(0, 15, 0x01);
  add(U'▕', d);
  // Shades as even dithers of a quarter, a half and three quarters.
  const std::uint8_t shades[3][2] = {{0x88, 0x22}, {0xAA, 0x55}, {0xEE, 0xBB}};
  for (int s = 0; s < 3; ++s) {
    d = {};
    for (int r = 0; r < 16; ++r) d.rows[static_cast<std::size_t>(r)] = shades[s][r % 2];
    add(static_cast<char32_t>(0x2591 + s), d);
  }
  // Quadrants: upper left, upper right, lower left, lower right.
  struct Quadrant {
    char32_t ch;
    std::uint8_t top, bottom;
  };
  constexpr Quadrant quadrants[] = {{U'▖', 0x00, 0xF0}, {U'▗', 0x00, 0x0F}, {U'▘', 0xF0, 0x00}, {U'▙', 0xF0, 0xFF},
                                    {U'▚', 0xF0, 0x0F}, {U'▛', 0xFF, 0xF0}, {U'▜', 0xFF, 0x0F}, {U'▝', 0x0F, 0x00},
                                    {U'▞', 0x0F, 0xF0}, {U'▟', 0x0F, 0xFF}};
  for (const Quadrant& q : quadrants) {
    d = {};
    d.fill(0, 7, q.top);
    d.fill(8, 15, q.bottom);
    add(q.ch, d);
  }
  LineGeometry g = rom_line_geometry();
  for (const BoxChar& b : box_chars) add(b.ch, draw_box(b, g));
  return out;
}

void GlyphIdentity::add_reference(char32_t ch, const std::uint8_t* rows) {
  Bitmap b = Bitmap::from_rows(rows);
  exact_.try_emplace(b, shown_as(ch));  // the first reference to draw a bitmap names it
  nearest_.push_back(Candidate{shown_as(ch), b});
}

GlyphIdentity::GlyphIdentity(ProgramGlyphs program, Repertoire shown) : repertoire_(shown) {
  // The program's drawings say what they stand for; they name their bitmaps before anything else.
  for (const ReferenceGlyph& g : program.drawn) add_reference(g.ch, g.rows.data());
  for (unsigned c = 0; c < 256; ++c) add_reference(codepage::cp437[c], &rom_font[c * 16]);
  for (const ReferenceGlyph& g : program.letters) add_reference(g.ch, g.rows.data());
  for (const ReferenceGlyph& g : latin2_reference) add_reference(g.ch, g.rows.data());
  const std::vector<Candidate> drawn = drawn_candidates();
  for (const Candidate& c : drawn) {
    exact_.try_emplace(c.bitmap, c.ch);
    nearest_.push_back(c);
  }
  if (repertoire_.empty()) return;
  // What stands in for a character the terminal does not draw is the nearest to its own shape:
  // the block or line as drawn here, else the first reference's drawing (a program's drawings
  // last: theirs are pictures' pieces, not the character's shape).
  std::vector<Candidate> shapes = drawn;
  const LineGeometry g = rom_line_geometry();
  for (const BoxChar& b : mixed_box_chars) shapes.push_back(Candidate{b.ch, draw_box(b, g).bitmap()});
  for (std::size_t i = program.drawn.size(); i < nearest_.size(); ++i) shapes.push_back(nearest_[i]);
  for (const ReferenceGlyph& r : program.drawn)
    shapes.push_back(Candidate{shown_as(r.ch), Bitmap::from_rows(r.rows.data())});
  for (const Candidate& c : shapes) {
    if (draws(repertoire_, c.ch))
      drawable_.push_back(c);
    else
      shape_of_.try_emplace(c.ch, c.bitmap);
  }
}

char32_t GlyphIdentity::nearest(const Bitmap& b) const {
  int best = INT_MAX;
  char32_t best_ch = U' ';
  for (const Candidate& c : nearest_) {
    int d = std::popcount(c.bitmap.top ^ b.top) + std::popcount(c.bitmap.bottom ^ b.bottom);
    if (d < best) {
      best = d;
      best_ch = c.ch;
    }
  }
  return best_ch;
}

char32_t GlyphIdentity::identify(std::uint8_t code, const std::uint8_t* rows) const {
  const std::uint8_t* rom = &rom_font[code * 16u];
  bool same_as_rom = true;
  for (int r = 0; r < 16 && same_as_rom; ++r) same_as_rom = rows[r] == rom[r];
  if (same_as_rom) return shown(shown_as(codepage::cp437[code]));
  Bitmap b = Bitmap::from_rows(rows);
  if (auto it = exact_.find(b); it != exact_.end()) return shown(it->second);
  return shown(nearest(b));
}

char32_t GlyphIdentity::shown(char32_t c) const {
  if (draws(repertoire_, c)) return c;
  if (const std::optional<char32_t> light = light_line(c); light && draws(repertoire_, *light)) return *light;
  const auto it = shape_of_.find(c);
  if (it == shape_of_.end()) return U'?';
  const Bitmap& b = it->second;
  int best = INT_MAX, best_shared = -1;
  char32_t best_ch = U'?';
  for (const Candidate& d : drawable_) {
    if (kind(d.ch) != kind(c)) continue;
    const int differ = std::popcount(d.bitmap.top ^ b.top) + std::popcount(d.bitmap.bottom ^ b.bottom);
    const int shared = std::popcount(d.bitmap.top & b.top) + std::popcount(d.bitmap.bottom & b.bottom);
    // Among few characters ties are common (a quadrant is as far from a blank as from a half
    // block): the one that keeps more of the shape is taken.
    if (differ < best || (differ == best && shared > best_shared)) {
      best = differ;
      best_shared = shared;
      best_ch = d.ch;
    }
  }
  return best_ch;
}

void GlyphTable::update(const machine::FontRam& font) {
  if (valid_ && font.generation() == generation_) return;
  const auto& bytes = font.bytes();
  for (unsigned c = 0; c < 256; ++c) {
    const std::uint8_t* rows = &bytes[c * 16];
    bool same = valid_;
    for (unsigned r = 0; r < 16 && same; ++r) same = bitmaps_[c * 16 + r] == rows[r];
    if (same) continue;
    for (unsigned r = 0; r < 16; ++r) bitmaps_[c * 16 + r] = rows[r];
    chars_[c] = identity_.identify(static_cast<std::uint8_t>(c), rows);
  }
  generation_ = font.generation();
  valid_ = true;
}

}  // namespace hosts::terminal
