#include "kit/keys.h"
#include "tests/support/expected_screen.h"
#include "tests/viewer/screen_fixture.h"
#include "viewer/menu.h"
#include "viewer/screens.h"

namespace {

using test::snap_text;

class Help : public test::ViewerScreens {};

TEST_F(Help, ClosesOnAnyKeyAfterTheGreenFade) {
  for (const char* key : {"Esc", "\"q\"", "F5", "Enter"}) {
    auto& s = start(key);
    show_help();
    const auto& shown = snap(0);
    EXPECT_EQ(snap_text(shown, 1, 4, 7), " Pomoc ");
    EXPECT_EQ(snap_text(shown, 3, 5, 6), "help 0");
    EXPECT_EQ(snap_text(shown, 7, 5, 6), "help 4");
    EXPECT_EQ(test::snap_attr(shown, 5, 3), 0x05);
    EXPECT_EQ(shown.dac[5], (machine::Rgb{0, 55, 0}));
    EXPECT_EQ(snap_text(shown, 1, 2, 1), "╔");
    EXPECT_EQ(snap_text(shown, 23, 77, 1), "╝");
    EXPECT_TRUE(s.host.script_done());
    EXPECT_FALSE(s.machine.keyboard().has_byte());  // the key is used up
    after_main();
    session.reset();
  }
}

// The menu's frame around the sub-screens: the title line, the red pattern, status line 1.
void draw_menu_frame() {
  clear_screen();
  fill_background(0x0C);
  draw_status_line(0, 0, 0x1D, 0x1E);
  draw_status_line(1, 24, 0x71, 0x7F);
}

TEST_F(Help, TheWholeScreenCellByCell) {
  // Rows 0 and 24 and columns 0-1 and 78-79 stay as they were.
  start("Esc");
  draw_menu_frame();
  show_help();
  EXPECT_TRUE(test::shows(snap(0), "viewer/screens/help.txt"));
}

class EmptyHelp : public test::ViewerScreens {
  test::Lines help_lines() override { return {}; }
};

TEST_F(EmptyHelp, ShowsTheBoxAndNoText) {
  start("Esc");
  show_help();
  for (int r = 2; r <= 22; ++r) EXPECT_EQ(snap_text(snap(0), r, 3, 74), std::string(74, ' ')) << r;
}

class LongHelp : public test::ViewerScreens {
  test::Lines help_lines() override {
    test::Lines lines = test::numbered("h", 22);
    lines[0] = std::string(80, 'w');
    return lines;
  }
};

TEST_F(LongHelp, TwentyLinesFitAndMoreAreCut) {
  start("Esc");
  show_help();
  const auto& s = snap(0);
  EXPECT_EQ(snap_text(s, 22, 5, 3), "h19");
  EXPECT_EQ(snap_text(s, 23, 5, 3), "═══");  // lines past 20 would run over the frame: cut
  EXPECT_EQ(snap_text(s, 3, 5, 72), std::string(72, 'w'));
  EXPECT_EQ(snap_text(s, 3, 77, 1), "║");  // a long line stops at the frame
}

class Authors : public test::ViewerScreens {
 protected:
  void browse(const std::string& keys) {
    start(keys + " Esc");
    show_authors();
  }
  // First line shown on each rest, and the virtual time between rests.
  std::vector<int> tops() {
    std::vector<int> out;
    for (const auto& s : session->host.snapshots()) out.push_back(std::stoi(snap_text(s, 1, 13, 3)));
    return out;
  }
  std::vector<bool> faded() {
    std::vector<bool> out;
    for (std::size_t i = 1; i < snaps(); ++i) out.push_back(snap(i).t_us - snap(i - 1).t_us >= 480000);
    return out;
  }
};

TEST_F(Authors, TheWholeScreenCellByCell) {
  // Page 1: lines 23-45 from column 1 on blanked rows 1-23, all in colour 12.
  start("PgDn Esc");
  draw_menu_frame();
  show_authors();
  EXPECT_TRUE(test::shows(snap(1), "viewer/screens/authors_second_page.txt"));
}

TEST_F(Authors, PageKeysFadeAndStopAtTheEnds) {
  browse("PgUp PgDn End PgDn Home");
  EXPECT_EQ(tops(), (std::vector<int>{0, 0, 23, 277, 277, 0}));
  EXPECT_EQ(faded(), (std::vector<bool>{false, true, true, false, true}));
  EXPECT_EQ(snap_text(snap(3), 23, 1, 15), "author line 299");
  EXPECT_EQ(snap(0).dac[60], (machine::Rgb{47, 47, 47}));
  EXPECT_EQ(test::snap_attr(snap(0), 1, 1), 0x0C);
}

TEST_F(Authors, OnlyPagesFiveAndTenScroll) {
  std::string downs;
  for (int i = 0; i < 20; ++i) downs += "Down ";
  browse("Down Up PgDn PgDn PgDn PgDn PgDn " + downs + "Up PgUp");
  std::vector<int> t = tops();
  ASSERT_EQ(t.size(), 30u);
  EXPECT_EQ(t[1], 0);  // Down on page 0 changes nothing
  EXPECT_EQ(t[2], 0);
  EXPECT_EQ(t[7], 115);  // page 5
  EXPECT_EQ(t[8], 116);
  EXPECT_EQ(t[25], 133);  // 18 Downs reach 133-155; the rest stop there
  EXPECT_EQ(t[27], 133);
  EXPECT_EQ(t[28], 132);  // Up
  EXPECT_EQ(t[29], 92);   // PgUp from page 5: page 4
  auto f = faded();
  EXPECT_FALSE(f[7]);  // scrolling does not fade
  EXPECT_TRUE(f[28]);
}

TEST_F(Authors, EveryPageStartsOnItsLineAndOnlyFiveAndTenScroll) {
  // On each page Down, Up, then PgDn to the next; on page 11 PgDn stays.
  const int first[12] = {0, 23, 46, 69, 92, 115, 156, 179, 202, 225, 248, 277};
  std::string keys;
  for (int p = 0; p < 12; ++p) keys += "Down Up PgDn ";
  browse(keys);
  std::vector<int> want{0};
  for (int p = 0; p < 12; ++p) {
    bool scrolls = p == 5 || p == 10;
    want.push_back(first[p] + (scrolls ? 1 : 0));
    want.push_back(first[p]);
    want.push_back(first[p < 11 ? p + 1 : 11]);
  }
  EXPECT_EQ(tops(), want);
}

TEST_F(Authors, LettersActLikeTheKeysWithTheirCodesAndAltBracketLeaves) {
  // O is End, I PgUp, P Down, H Up, Q PgDn, G Home; Alt+] (scan code 27) leaves like Esc.
  start("\"O\" \"I\" \"P\" \"P\" \"H\" \"Q\" \"G\" ext 27");
  show_authors();
  EXPECT_EQ(tops(), (std::vector<int>{0, 277, 248, 249, 250, 249, 277, 0}));
  EXPECT_TRUE(session->host.script_done());
}

TEST_F(Authors, PageTenScrollsTo254) {
  std::string keys = "End PgUp";
  for (int i = 0; i < 8; ++i) keys += " Down";
  browse(keys);
  EXPECT_EQ(tops().back(), 254);
  EXPECT_EQ(tops()[2], 248);
}

TEST_F(Authors, EscLeavesRedForTheMenuBackground) {
  auto& s = start("Esc");
  show_authors();
  EXPECT_EQ(s.machine.video().dac().reg(60), (machine::Rgb{63, 0, 0}));
  EXPECT_EQ(text_attr, 0x0C);
  EXPECT_EQ(s.row(5, 0, 40), std::string(40, ' '));
  EXPECT_EQ(snap_text(snap(0), 24, 2, 2), "\u2191 ");  // status line 3 with the arrows
}

// The help page and the authors' first page as written down beside the tests, each opened from
// the menu in a whole run of the viewer.
class PagesAsWritten : public test::ViewerScreens {};

TEST_F(PagesAsWritten, TheHelpPage) {
  run_whole_viewer("\"x\" F1 \"q\" Esc Enter");
  EXPECT_TRUE(test::shows(rest(1), "viewer/screens/help.txt"));
  EXPECT_EQ(rest(1).dac[5], (machine::Rgb{0, 55, 0}));  // the text faded in to green
}

TEST_F(PagesAsWritten, TheAuthorsFirstPage) {
  run_whole_viewer("\"x\" Space Esc Esc Enter");
  EXPECT_TRUE(test::shows(rest(1), "viewer/screens/authors.txt"));
  EXPECT_EQ(rest(1).dac[60], (machine::Rgb{47, 47, 47}));  // colour 12 faded to grey
}

}  // namespace
