#include <cstring>

#include "data/contents.h"
#include "kit/keys.h"
#include "tests/support/expected_screen.h"
#include "tests/viewer/screen_fixture.h"
#include "viewer/menu.h"
#include "viewer/screens.h"

namespace {

using test::ViewerScreens;

struct Selection {
  int section;
  int position;
};

// The selection a rest snapshot shows: the rows whose bars are on.
Selection selection(const hosts::headless::Snapshot& s) {
  Selection sel{-1, -1};
  for (int r = 2; r <= 9; ++r)
    if (test::snap_attr(s, 5, r) == 0x2F) sel.section = r - 2;
  for (int r = 2; r <= 15; ++r)
    if (test::snap_attr(s, 30, r) == 0x4E) sel.position = r - 2;
  return sel;
}

// The confirm window is up.
bool asks(const hosts::headless::Snapshot& s) {
  for (const std::string& row : s.text)
    if (row.find("Na pewno?") != std::string::npos) return true;
  return false;
}

class MainMenu : public ViewerScreens {
 protected:
  // The menu on the title's background, ended with Esc and TAK.
  void run(const std::string& keys) {
    start(keys + " Esc Enter");
    fill_background(0x0C);
    main_menu();
  }
  std::vector<Selection> selections() {
    std::vector<Selection> out;
    for (const auto& s : session->host.snapshots())
      if (s.why == "rest" && !asks(s)) out.push_back(selection(s));
    return out;
  }
};

TEST_F(MainMenu, NavigationStopsAtTheEndsWithoutWrapping) {
  run("Up Down Down Down Down End Home PgUp PgDn PgDn PgDn PgDn PgDn PgDn PgDn PgDn End Down PgDn");
  auto sel = selections();
  const Selection want[] = {{0, 0}, {0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 3}, {0, 3}, {0, 0}, {0, 0}, {1, 0},
                            {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {7, 0}, {7, 6}, {7, 6}, {7, 6}};
  ASSERT_EQ(sel.size(), std::size(want));
  for (std::size_t i = 0; i < sel.size(); ++i) {
    EXPECT_EQ(sel[i].section, want[i].section) << i;
    EXPECT_EQ(sel[i].position, want[i].position) << i;
  }
}

// PgUp from inside a longer section: the section before with its first article selected, its
// description below, and nothing of the longer list left; the screen is the one PgDn showed
// when it first came to that section.
TEST_F(MainMenu, PgUpGoesToTheFirstArticleOfTheSectionBefore) {
  run("PgDn PgDn PgDn PgDn Down Down Down PgUp");
  std::vector<hosts::headless::Snapshot> rests;
  for (const auto& s : session->host.snapshots())
    if (s.why == "rest" && !asks(s)) rests.push_back(s);
  ASSERT_EQ(rests.size(), 9u);
  const Selection before = selection(rests[7]), after = selection(rests[8]);
  EXPECT_EQ(before.section, 4);
  EXPECT_EQ(before.position, 3);
  EXPECT_EQ(after.section, 3);
  EXPECT_EQ(after.position, 0);
  for (int r = 0; r < 25; ++r) {
    EXPECT_EQ(rests[8].text[r], rests[3].text[r]) << "row " << r;
    EXPECT_EQ(rests[8].attr[r], rests[3].attr[r]) << "row " << r;
  }
}

TEST_F(MainMenu, LettersActLikeTheKeysWithTheirCodes) {
  // P is 80 (Down), H 72 (Up), O 79 (End), G 71 (Home), Q 81 (PgDn), I 73 (PgUp).
  run("\"P\" \"P\" \"H\" \"O\" \"G\" \"Q\" \"I\"");
  auto sel = selections();
  const Selection want[] = {{0, 0}, {0, 1}, {0, 2}, {0, 1}, {0, 3}, {0, 0}, {1, 0}, {0, 0}};
  ASSERT_EQ(sel.size(), std::size(want));
  for (std::size_t i = 0; i < sel.size(); ++i) {
    EXPECT_EQ(sel[i].section, want[i].section) << i;
    EXPECT_EQ(sel[i].position, want[i].position) << i;
  }
}

TEST_F(MainMenu, OnlyTheKeyByteCountsSoExtendedKeysAndCharactersShareTheirCodes) {
  // Alt+= (scan code 13), Alt+] (27) and Alt+D (32) act as Enter, Esc and Space; ';' and '?' as
  // F1 and F5. Each script leaves what opened, then the menu with Esc and Enter.
  const struct {
    const char* script;
    const char* shows;  // on the rest after the key
  } cases[] = {
      {"ext 13 Esc Esc Enter", "Przeglądanie atrykułu"},
      {"ext 27 Enter", "Na pewno?"},
      {"ext 32 Esc Esc Enter", "Przeglądanie advertów"},
      {"\";\" Esc Esc Enter", " Pomoc "},
      {"\"?\" Esc Esc Enter", "GOTOWY....."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    auto& s = start(c.script);
    fill_background(0x0C);
    main_menu();
    std::vector<const hosts::headless::Snapshot*> rests;
    for (const auto& snapshot : s.host.snapshots())
      if (snapshot.why == "rest") rests.push_back(&snapshot);
    ASSERT_GE(rests.size(), 2u);
    bool shown = false;
    for (const std::string& row : rests[1]->text) shown = shown || row.find(c.shows) != std::string::npos;
    EXPECT_TRUE(shown);
    EXPECT_TRUE(s.host.script_done());
    after_main();
    session.reset();
  }
}

TEST_F(MainMenu, EndSelectsTheLastArticleOfEverySection) {
  // End, then PgDn to the next section, through all eight.
  std::string keys = "End";
  for (int s = 1; s < 8; ++s) keys += " PgDn End";
  run(keys);
  auto sel = selections();
  const int last[8] = {3, 11, 10, 2, 7, 4, 13, 6};
  ASSERT_EQ(sel.size(), 16u);
  for (int s = 0; s < 8; ++s) {
    EXPECT_EQ(sel[1 + 2 * s].section, s) << s;
    EXPECT_EQ(sel[1 + 2 * s].position, last[s]) << s;
  }
}

TEST_F(MainMenu, TheKeyThatClosesTheHelpPageIsNotActedOn) {
  // F1 or the semicolon (F1's code) opens the help page; whatever key closes it, the menu comes
  // back with the same article and waits for the next key.
  const struct {
    const char* opener;
    const char* closer;
  } cases[] = {{"F1", "Esc"}, {"F1", "Enter"}, {"\";\"", "Space"}, {"\";\"", "F5"}, {"F1", "PgDn"}, {"\";\"", "F1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.opener) + " " + c.closer);
    run(std::string("Down ") + c.opener + " " + c.closer);
    std::vector<const hosts::headless::Snapshot*> rests;
    for (const auto& s : session->host.snapshots())
      if (s.why == "rest") rests.push_back(&s);
    ASSERT_EQ(rests.size(), 5u);  // menu, menu, help, menu, the exit question
    EXPECT_EQ(text(*rests[2], 1, 4, 7), " Pomoc ");
    EXPECT_FALSE(asks(*rests[3]));
    EXPECT_EQ(selection(*rests[3]).section, 0);
    EXPECT_EQ(selection(*rests[3]).position, 1);
    EXPECT_EQ(text(*rests[3], 20, 5, 8), "desc 1.0");
    EXPECT_TRUE(asks(*rests[4]));
    after_main();
    session.reset();
  }
}

TEST_F(MainMenu, AnArticleWithoutAnAuthorShowsItsTitleOnly) {
  // Section 7's first article has author index 0, its fourth author 1.
  run("PgDn PgDn PgDn PgDn PgDn PgDn PgDn");
  const auto& s = snap(7);
  ASSERT_EQ(selection(s).section, 7);
  int unsigned_end = 30 + static_cast<int>(std::strlen(article_titles[57]));
  EXPECT_EQ(text(s, 2, 30, unsigned_end - 30), codepage::cp852_to_utf8(article_titles[57]));
  EXPECT_EQ(text(s, 2, unsigned_end, 77 - unsigned_end), std::string(static_cast<std::size_t>(77 - unsigned_end), ' '));
  const char* signed_author = author_names[article_authors[60]];
  int length = static_cast<int>(std::strlen(signed_author));
  EXPECT_EQ(text(s, 5, 76 - length, length), codepage::cp852_to_utf8(signed_author));
}

// The description box holds 56 columns (5-60): a line of 56 shows whole, its last character in
// column 60; a longer one is cut there, and the box's blanks stay beyond it.
TEST_F(MainMenu, ADescriptionLineOf56CharactersShowsWhole) {
  const std::string whole = "<" + std::string(54, 'm') + ">", longer = "[" + std::string(55, 'n') + "]";
  std::vector<test::Lines> file0;
  for (int n : article_lines) file0.push_back(test::numbered("line ", n));
  test::Lines descriptions{whole, longer, ""};
  for (int g = 1; g < 64; ++g)
    for (int k = 0; k < 3; ++k) descriptions.push_back("desc " + std::to_string(g) + "." + std::to_string(k));
  file0.push_back(descriptions);
  file0.push_back(test::numbered("author line ", 300));
  file0.push_back(help_lines());
  test::write_issue_file("brl1.dat", file0);
  run("");
  const auto& s = snap(0);
  EXPECT_EQ(text(s, 20, 5, 56), whole);
  EXPECT_EQ(text(s, 20, 61, 2), "  ");
  EXPECT_EQ(text(s, 21, 5, 56), longer.substr(0, 56));
  EXPECT_EQ(text(s, 21, 61, 2), "  ");
  EXPECT_EQ(text(s, 22, 5, 56), std::string(56, ' '));
  EXPECT_EQ(text(s, 20, 63, 1), "║");
  EXPECT_EQ(attr(s, 60, 20), 0x0A);
}

TEST_F(MainMenu, ScreenLayoutAndBarColours) {
  run("");
  const auto& s = snap(0);
  EXPECT_EQ(text(s, 2, 5, 11), "WSTĘPNIAKI:");
  EXPECT_EQ(attr(s, 5, 2), 0x2F);   // selected section: white on green
  EXPECT_EQ(attr(s, 20, 2), 0x2C);  // its blanks: light red on green
  EXPECT_EQ(attr(s, 5, 3), 0x0D);
  EXPECT_EQ(attr(s, 30, 2), 0x4E);  // selected article: yellow on red
  EXPECT_EQ(attr(s, 70, 2), 0x4E);
  EXPECT_EQ(attr(s, 29, 2), 0x4B);  // its blanks: light cyan on red
  EXPECT_EQ(attr(s, 76, 2), 0x4B);
  EXPECT_EQ(attr(s, 30, 3), 0x0B);
  EXPECT_EQ(text(s, 6, 28, 1), "╚");  // four articles: box rows 1-6
  EXPECT_EQ(text(s, 20, 5, 8), "desc 0.0");
  EXPECT_EQ(text(s, 22, 5, 8), "desc 0.2");
  EXPECT_EQ(attr(s, 5, 20), 0x0A);
  EXPECT_EQ(text(s, 24, 2, 2), "F1");
  EXPECT_EQ(attr(s, 2, 24), 0x7F);
  EXPECT_EQ(attr(s, 6, 24), 0x71);
}

TEST_F(MainMenu, TheWholeScreenCellByCell) {
  // Section 1, its second article, on a cleared screen under the red pattern.
  start("PgDn Down Esc Enter");
  clear_screen();
  fill_background(0x0C);
  main_menu();
  EXPECT_TRUE(test::shows(snap(2), "viewer/screens/menu_cleared_screen.txt"));
}

TEST_F(MainMenu, PgDnRestoresTheListAreaForAShorterList) {
  run("PgDn Down Down Down Down Down Down Down Down Down PgDn");
  const auto& s = session->host.snapshots().at(11);
  EXPECT_EQ(selection(s).section, 2);
  EXPECT_EQ(selection(s).position, 0);
  EXPECT_EQ(text(s, 13, 28, 1), "╚");  // 11 articles: rows 1-13
  // Row 14, the bottom of the 12-article box, shows the background again.
  const auto& before = snap(0);
  EXPECT_EQ(text(s, 14, 28, 50), text(before, 14, 28, 50));
  EXPECT_EQ(attr(s, 40, 14), 0x0C);
  EXPECT_EQ(text(s, 20, 5, 9), "desc 16.0");
}

TEST_F(MainMenu, EscAnsweredNoKeepsTheSelectionAndYesClosesToACleanScreen) {
  auto& s = start("Down Esc \"n\" Esc Esc Esc Enter");
  fill_background(0x0C);
  main_menu();
  auto sel = selections();
  ASSERT_EQ(sel.size(), 4u);
  for (std::size_t i = 1; i < sel.size(); ++i) EXPECT_EQ(sel[i].position, 1) << i;
  for (int r = 0; r < 25; ++r) {
    EXPECT_EQ(s.row(r), std::string(80, ' '));
    for (int c = 0; c < 80; ++c) ASSERT_EQ(s.attr(c, r), 0x07);
  }
}

TEST_F(MainMenu, ClosingAnimationTakesEightyEightStepsAndAPause) {
  auto& s = start("Esc Enter");
  fill_background(0x0C);
  main_menu();
  // From the answer: 88 steps of 8 waits of 2 ms, then 300 ms.
  std::uint64_t answered = snaps() ? session->host.snapshots().back().t_us : 0;
  EXPECT_EQ(s.machine.now_us() - answered, (88 * 8 * 2 + 300) * 1000u);
}

// Every column goes through the closing colours in order, one step of 8 waits of 2 ms each:
// 0x07, 0x0F, 0x0F, 0x07, 0x07, 0x08, 0x08, then 0x00 until the screen is cleared. A host
// that notes row 12's attributes at every wait sees each step.
class AttributeLog : public hosts::headless::Headless {
 public:
  using Headless::Headless;
  void wait_until(machine::Machine& m, std::uint64_t until_us) override {
    std::vector<std::uint8_t> row;
    for (int c = 0; c < 80; ++c) row.push_back(m.video().text_memory()[12 * 160 + c * 2 + 1]);
    if (log.empty() || log.back() != row) log.push_back(row);
    Headless::wait_until(m, until_us);
  }
  std::vector<std::vector<std::uint8_t>> log;  // each change of row 12's attributes
};

TEST_F(MainMenu, ClosingAnimationTakesEachColumnThroughItsColours) {
  AttributeLog host(hosts::headless::parse_script("Esc Enter"));
  machine::Machine m(host);
  pc::Session pc_session(m);
  before_main();
  fill_background(0x0C);
  main_menu();
  after_main();
  for (int col : {0, 40, 79}) {
    SCOPED_TRACE(col);
    std::vector<std::uint8_t> seen;  // the column's attributes, each change once
    for (const auto& row : host.log)
      if (seen.empty() || seen.back() != row[static_cast<std::size_t>(col)])
        seen.push_back(row[static_cast<std::size_t>(col)]);
    // ... the band, black, and the cleared screen's 0x07 in the pause.
    ASSERT_GE(seen.size(), 6u);
    EXPECT_EQ(std::vector<std::uint8_t>(seen.end() - 6, seen.end()),
              (std::vector<std::uint8_t>{0x07, 0x0F, 0x07, 0x08, 0x00, 0x07}));
  }
  // After step 40 (the last change before column 33 goes dark), the band is columns 32-39.
  std::size_t mid = 0;
  for (std::size_t k = 1; k < host.log.size() && !mid; ++k)
    if (host.log[k][33] == 0x00) mid = k - 1;
  ASSERT_NE(mid, 0u);
  EXPECT_EQ(std::vector<std::uint8_t>(host.log[mid].begin() + 32, host.log[mid].begin() + 40),
            (std::vector<std::uint8_t>{0x00, 0x08, 0x08, 0x07, 0x07, 0x0F, 0x0F, 0x07}));
}

TEST_F(MainMenu, SelectionSurvivesEverySubScreen) {
  // F1 and its key, Space and Esc, Enter and Esc, F5 and Esc at the game's ready prompt, the
  // semicolon (F1's code) and a key; each comes back through the wipe.
  run("Down Down F1 \"x\" Space Esc Enter Esc F5 Esc \";\" \"x\"");
  auto sel = selections();
  ASSERT_FALSE(sel.empty());
  const auto& last = session->host.snapshots().back();
  (void)last;
  // Every rest of the menu after the two Downs shows section 0, article 2, with its description.
  int menu_rests = 0;
  for (const auto& snapshot : session->host.snapshots()) {
    if (snapshot.why != "rest") continue;
    Selection now = selection(snapshot);
    if (now.section < 0) continue;  // a sub-screen
    ++menu_rests;
    if (menu_rests >= 3) {
      EXPECT_EQ(now.section, 0);
      EXPECT_EQ(now.position, 2);
      EXPECT_EQ(text(snapshot, 20, 5, 8), "desc 2.0");
    }
  }
  EXPECT_GE(menu_rests, 6);
}

// The menu as written down beside the tests, from whole runs of the viewer: start-up, the title
// (ended by "x"), the menu on the keys, and Esc and TAK at the end.
class MenuAsWritten : public ViewerScreens {};

TEST_F(MenuAsWritten, SecondArticleOfTheSecondSection) {
  run_whole_viewer("\"x\" PgDn Down Esc Enter");
  EXPECT_TRUE(test::shows(rest(2), "viewer/screens/menu.txt"));
}

TEST_F(MenuAsWritten, PgDnToAShorterListShowsThePatternUnderTheOldBox) {
  std::string downs;
  for (int i = 0; i < 9; ++i) downs += "Down ";
  run_whole_viewer("\"x\" PgDn " + downs + "PgDn Esc Enter");
  EXPECT_TRUE(test::shows(rest(11), "viewer/screens/menu_shorter_list.txt"));
}

TEST_F(MenuAsWritten, EverySubScreenGivesBackTheSameMenu) {
  // Each opens from the second article of the second section and returns: the wipe brings the
  // saved screen back and the pass draws the list, the bars and the description again, with the
  // pattern's colour 12 red.
  const struct {
    const char* keys;
    std::size_t rest;  // the menu's rest after it
  } cases[] = {
      {"Enter Esc", 4},       // the reader
      {"F1 \"q\"", 4},        // the help page, closed by any key
      {"Space Esc", 4},       // the authors' pages
      {"F5 Esc", 4},          // the game, left at its ready prompt
      {"Esc \"n\"", 4},       // the exit question, answered no
      {"Enter End Esc", 5},   // the reader, moved
      {"Space PgDn Esc", 5},  // the authors' pages, paged
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    run_whole_viewer(std::string("\"x\" PgDn Down ") + c.keys + " Esc Enter");
    EXPECT_TRUE(test::shows(rest(c.rest), "viewer/screens/menu.txt"));
    EXPECT_EQ(rest(c.rest).dac[60], (machine::Rgb{63, 0, 0}));
    EXPECT_TRUE(session->host.script_done());
    after_main();
    session.reset();
  }
}

TEST_F(MenuAsWritten, TheExitQuestion) {
  run_whole_viewer("\"x\" Esc Enter");
  EXPECT_TRUE(test::shows(rest(1), "viewer/screens/menu_exit_question.txt"));
}

}  // namespace
