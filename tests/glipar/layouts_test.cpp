// The shapes a reader sees after each layout: the Polish letters at that code page's points,
// the ROM shapes everywhere else.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "base/codepage.h"
#include "data/polish_glyphs.h"
#include "machine/rom_font.h"
#include "tests/glipar/run_glipar.h"
#include "tests/support/headless_session.h"

namespace {

// The letters in glyph order.
const char32_t letters[18] = {U'Ą', U'Ć', U'Ę', U'Ł', U'Ń', U'Ó', U'Ś', U'Ż', U'Ź',
                              U'ą', U'ć', U'ę', U'ł', U'ń', U'ó', U'ś', U'ż', U'ź'};

using Shape = std::array<std::uint8_t, 16>;

std::string hex(int code) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", code);
  return text;
}

// The sixteen bytes are copied out, so two shapes compare by content and not by address.
Shape shape_at(const test::HeadlessSession& s, std::uint8_t code) {
  Shape out;
  std::copy_n(s.machine.video().font().glyph(code), 16, out.begin());
  return out;
}

// A letter's place in letters is also its index in polish_glyphs: Ć gives 1. A letter outside the
// list would give 18, an index that belongs to no letter, so pass only listed ones.
Shape polish_shape(char32_t letter) {
  const int g = static_cast<int>(std::find(letters, letters + 18, letter) - letters);
  Shape out;
  std::copy_n(polish_glyphs[g], 16, out.begin());
  return out;
}

// The ROM font is one run of sixteen-byte glyphs, so code 0xA5 starts at byte 165 * 16 = 2640.
Shape rom_shape(std::uint8_t code) {
  Shape out;
  std::copy_n(machine::rom_font.begin() + code * 16, 16, out.begin());
  return out;
}

// Where each code page puts the letters, glyph order.
std::array<std::uint8_t, 18> latin2_points() {
  std::array<std::uint8_t, 18> points{};
  for (int g = 0; g < 18; ++g) points[g] = static_cast<std::uint8_t>(codepage::cp852_byte(letters[g]));
  return points;
}

// DHN keeps the letters together in glyph order: Ą is 0x80 and ź, the last, is 0x80 + 17 = 0x91.
std::array<std::uint8_t, 18> dhn_points() {
  std::array<std::uint8_t, 18> points{};
  for (int g = 0; g < 18; ++g) points[g] = static_cast<std::uint8_t>(0x80 + g);
  return points;
}

struct Layout {
  const char* arg;
  std::array<std::uint8_t, 18> points;
};

// Each list must follow the order of letters, where Ż comes before Ź: in the m list 0xA1 is Ż and
// 0xA0 is Ź.
const Layout layouts[] = {
    {"l", latin2_points()},
    {"m", {0x8F, 0x95, 0x90, 0x9C, 0xA5, 0xA3, 0x98, 0xA1, 0xA0, 0x86, 0x8D, 0x91, 0x92, 0xA4, 0xA2, 0x9E, 0xA7, 0xA6}},
    {"d", dhn_points()},
    {"w", {0xA5, 0xC6, 0xCA, 0xA3, 0xD1, 0xD3, 0x8C, 0xAF, 0x8F, 0xB9, 0xE6, 0xEA, 0xB3, 0xF1, 0xF3, 0x9C, 0xBF, 0x9F}},
};

TEST(GliparLayouts, LettersAtTheCodePagesPointsAndTheRomShapesElsewhere) {
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(std::string("glipar ") + layout.arg);
    // A session for each layout, so that letters loaded by the one before are not still in the
    // font.
    test::HeadlessSession s;
    test::run_glipar({layout.arg});
    for (int code = 0; code < 256; ++code) {
      const auto c = static_cast<std::uint8_t>(code);
      const auto* hit = std::find(layout.points.begin(), layout.points.end(), c);
      // A code found in the layout wants the letter at the same place: under m, 0x95 is at place 1
      // and wants Ć. A code not found, such as 0x41, wants its ROM shape, so a letter loaded at a
      // wrong code fails too.
      const Shape want = hit != layout.points.end() ? polish_shape(letters[hit - layout.points.begin()]) : rom_shape(c);
      EXPECT_EQ(shape_at(s, c), want) << "code " << hex(code);
    }
  }
}

// 0x8F shows why the layout matters: it is Ć in Latin 2, Ą under m and Ź under w.
TEST(GliparLayouts, CodesThatChangeMeaningBetweenLayouts) {
  struct Case {
    std::vector<std::string> args;
    std::uint8_t code;
    char32_t letter;
  };
  const Case cases[] = {
      {{"w"}, 0xA5, U'Ą'},                       // Latin 2's ą
      {{"w"}, 0xB9, U'ą'}, {{"m"}, 0x8F, U'Ą'},  // Latin 2's Ć
      {{"l"}, 0x8F, U'Ć'}, {{}, 0x8F, U'Ć'},     // no argument installs Latin 2
      {{"m"}, 0xA5, U'Ń'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("code " + hex(c.code) + (c.args.empty() ? " without argument" : " after glipar " + c.args[0]));
    test::HeadlessSession s;
    test::run_glipar(c.args);
    EXPECT_EQ(shape_at(s, c.code), polish_shape(c.letter));
  }
}

}  // namespace
