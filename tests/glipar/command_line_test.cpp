// What glipar prints and which row it installs for a command line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/code_rows.h"
#include "data/polish_glyphs.h"
#include "glipar/glipar.h"
#include "tests/glipar/font_load_recorder.h"
#include "tests/glipar/run_glipar.h"
#include "tests/support/headless_session.h"

namespace {

const std::string banner = "GLIPAR - instaluje polskie litery w generatorze znaków VGA.";
const std::vector<std::string> usage = {
    "Zamiana kodów na Latin 2.",
    "Parametry dla innych kodów:",
    "  L - Latin 2",
    "  M - Mazovia",
    "  D - DHN",
    "  W - Windows",
};

// The lines as the program writes them: code page 852, each ended by CR LF.
std::string dos_lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += codepage::to_cp852(line).value() + "\r\n";
  return out;
}

// The eighteen one-glyph loads that install row `row`, in glyph order, all made once
// `console_bytes` of output had been written.
std::vector<test::FontLoad> loads_of_row(int row, std::size_t console_bytes) {
  std::vector<test::FontLoad> loads;
  for (int g = 0; g < 18; ++g) loads.push_back({polish_glyphs[g], 1, code_rows[row - 1][g], 0, 16, console_bytes});
  return loads;
}

struct Case {
  std::vector<std::string> args;
  std::vector<std::string> lines;  // after the banner
  int row;                         // installed, or 0 for none
};

const Case cases[] = {
    {{}, usage, 1},
    {{"L"}, {"Latin 2 zainstalowany."}, 1},
    {{"l"}, {"Latin 2 zainstalowany."}, 1},
    {{"latin2"}, {"Latin 2 zainstalowany."}, 1},
    {{"M"}, {"Mazowia zainstalowana."}, 2},
    {{"m"}, {"Mazowia zainstalowana."}, 2},
    {{"mazovia"}, {"Mazowia zainstalowana."}, 2},
    {{"D"}, {"DHN zainstalowane."}, 3},
    {{"d"}, {"DHN zainstalowane."}, 3},
    {{"dhn"}, {"DHN zainstalowane."}, 3},
    {{"Dx"}, {"DHN zainstalowane."}, 3},
    {{"W"}, {"Windows zainstalowany."}, 4},
    {{"w"}, {"Windows zainstalowany."}, 4},
    {{"Windows"}, {"Windows zainstalowany."}, 4},
    // Not in the table: only the banner, nothing installed.
    {{"x"}, {}, 0},
    {{"/l"}, {}, 0},
    {{"-w"}, {}, 0},
    {{"1"}, {}, 0},
    {{" l"}, {}, 0},
    {{""}, {}, 0},
    // Only the first argument counts.
    {{"w", "l"}, {"Windows zainstalowany."}, 4},
    {{"d", "m", "w"}, {"DHN zainstalowane."}, 3},
    {{"x", "l"}, {}, 0},
    {{"/m", "m"}, {}, 0},
};

TEST(Glipar, PrintsItsLinesAndInstallsTheRowTheFirstLetterChooses) {
  for (const Case& c : cases) {
    std::string command = "glipar";
    for (const std::string& a : c.args) command += " '" + a + "'";
    SCOPED_TRACE(command);

    test::HeadlessSession s;
    test::font_loads().clear();
    const std::uint32_t generation = s.machine.video().font().generation();

    EXPECT_EQ(test::run_glipar(c.args), 0);

    std::vector<std::string> lines = {banner};
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    const std::string output = dos_lines(lines);
    EXPECT_EQ(s.host.console(), output);
    // Every load comes after the whole output: the confirmation (or the usage) is printed first.
    EXPECT_EQ(test::font_loads(), c.row ? loads_of_row(c.row, output.size()) : std::vector<test::FontLoad>{});
    EXPECT_EQ(s.machine.video().font().generation() - generation, c.row ? 18u : 0u);
  }
}

TEST(Glipar, InstallCodePageLoadsOnlyTheRowItIsGiven) {
  for (int row = 0; row <= 5; ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    test::HeadlessSession s;
    test::font_loads().clear();
    install_code_page(static_cast<std::uint8_t>(row));
    // Rows 0 and 5 are outside the table: nothing is loaded.
    EXPECT_EQ(test::font_loads(), row >= 1 && row <= 4 ? loads_of_row(row, 0) : std::vector<test::FontLoad>{});
    EXPECT_EQ(s.host.console(), "");
  }
}

}  // namespace
