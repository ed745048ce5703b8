// What the terminal host sends the Linux console (TERM=linux): only characters its default font's
// Unicode table names (read here from the font itself, as the console loads it), with the nearest
// of those for the rest: the title's quadrants and heavy lines, the Polish letters, the host's
// own message for a small terminal.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

#include "apps/terminal_glyphs.h"
#include "formats/psf.h"
#include "hosts/terminal/protocol/console_repertoire.h"
#include "hosts/terminal/text/colour.h"
#include "hosts/terminal/text/compose.h"
#include "hosts/terminal/text/glyphs.h"
#include "machine/rom_font.h"

namespace {

using namespace hosts::terminal;

std::set<char32_t> console_font_chars() {
  const tools::PsfFont font = tools::read_psf(LINUX_CONSOLE_FONT);
  std::set<char32_t> chars;
  for (const auto& g : font.unicode) chars.insert(g.begin(), g.end());
  return chars;
}

std::vector<std::uint8_t> issue_font() {
  std::ifstream in(ISSUE_FONT, std::ios::binary);
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(LinuxConsoleGlyphs, TheRepertoireIsTheConsoleFontsTable) {
  const std::set<char32_t> chars = console_font_chars();
  EXPECT_EQ(std::set<char32_t>(linux_console_repertoire.begin(), linux_console_repertoire.end()), chars);
  // What the title was sent before: none of it is in the font.
  for (const char32_t c : std::u32string(U"▖▗▘▙▛▜▝▟╹╽ĄŁę"))
    EXPECT_FALSE(chars.contains(c)) << std::hex << static_cast<std::uint32_t>(c);
}

TEST(LinuxConsoleGlyphs, EveryGlyphOfTheRomAndIssueFontsIsInTheConsoleFont) {
  const std::set<char32_t> chars = console_font_chars();
  const std::vector<std::uint8_t> issue = issue_font();
  ASSERT_EQ(issue.size(), 4096u);
  const GlyphIdentity identity(magazine_glyphs(), linux_console_repertoire);
  for (const std::uint8_t* font : {machine::rom_font.data(), issue.data()})
    for (unsigned c = 0; c < 256; ++c) {
      const char32_t shown = identity.identify(static_cast<std::uint8_t>(c), &font[c * 16]);
      EXPECT_TRUE(chars.contains(shown)) << "glyph " << c << " as U+" << std::hex << static_cast<std::uint32_t>(shown)
                                         << (font == issue.data() ? " (issue font)" : " (ROM font)");
    }
}

// The name picture's pieces as the console shows them: where a piece has no character of its
// own there, the block that covers most of what it draws.
TEST(LinuxConsoleGlyphs, TheTitlesPiecesFallBackToTheNearestBlocks) {
  const std::vector<std::uint8_t> issue = issue_font();
  ASSERT_EQ(issue.size(), 4096u);
  const struct {
    unsigned code;
    char32_t elsewhere, console;
  } cases[] = {
      {234, U'▟', U'█'}, {235, U'▙', U'█'}, {236, U'▜', U'█'}, {237, U'▛', U'█'}, {238, U'▘', U'▀'},
      {239, U'▝', U'▀'}, {240, U'▖', U'▄'}, {241, U'▗', U'▄'}, {242, U'▌', U'▌'}, {243, U'▐', U'▐'},
      {244, U'▄', U'▄'}, {246, U'╽', U'│'}, {247, U'╹', U'│'},
  };
  const GlyphIdentity anywhere(magazine_glyphs()), console(magazine_glyphs(), linux_console_repertoire);
  for (const auto& c : cases) {
    const std::uint8_t* rows = &issue[c.code * 16];
    EXPECT_EQ(static_cast<std::uint32_t>(anywhere.identify(static_cast<std::uint8_t>(c.code), rows)),
              static_cast<std::uint32_t>(c.elsewhere))
        << c.code;
    EXPECT_EQ(static_cast<std::uint32_t>(console.identify(static_cast<std::uint8_t>(c.code), rows)),
              static_cast<std::uint32_t>(c.console))
        << c.code;
  }
}

TEST(LinuxConsoleGlyphs, CharactersTheFontLacksBecomeTheNearestOfTheirKind) {
  const GlyphIdentity console(magazine_glyphs(), linux_console_repertoire);
  const struct {
    char32_t letter, shown;
  } cases[] = {// Letters as their base letters; those the font has as they are.
               {U'ę', U'e'},
               {U'Ł', U'L'},
               {U'ó', U'ó'},
               {U'é', U'é'},
               {U'x', U'x'},
               // Quadrants as the half or whole block that covers them, not a letter or a double corner.
               {U'▘', U'▀'},
               {U'▗', U'▄'},
               {U'▙', U'█'},
               {U'█', U'█'},
               {U'▒', U'▒'},
               // Heavy lines as the light lines of the same arms, a stub as the line through it.
               {U'━', U'─'},
               {U'┏', U'┌'},
               {U'╋', U'┼'},
               {U'╸', U'─'},
               {U'╽', U'│'},
               {U'║', U'║'}};
  for (const auto& c : cases)
    EXPECT_EQ(static_cast<std::uint32_t>(console.shown(c.letter)), static_cast<std::uint32_t>(c.shown))
        << std::hex << static_cast<std::uint32_t>(c.letter);
  // And a terminal that draws anything is sent the letter itself.
  EXPECT_EQ(static_cast<std::uint32_t>(GlyphIdentity(magazine_glyphs()).shown(U'ę')), static_cast<std::uint32_t>(U'ę'));
}

TEST(LinuxConsoleGlyphs, TheRepertoireFollowsTerm) {
  const char* was = std::getenv("TERM");
  const std::string term_before = was ? was : "";
  const struct {
    const char* term;
    bool console;
  } cases[] = {
      {"linux", true}, {"linux-16color", true}, {"xterm-256color", false}, {"linuxish", false}, {nullptr, false}};
  for (const auto& c : cases) {
    if (c.term)
      ::setenv("TERM", c.term, 1);
    else
      ::unsetenv("TERM");
    EXPECT_EQ(terminal_repertoire().size(), c.console ? linux_console_repertoire.size() : 0u)
        << (c.term ? c.term : "(unset)");
  }
  if (was)
    ::setenv("TERM", term_before.c_str(), 1);
  else
    ::unsetenv("TERM");
}

}  // namespace
