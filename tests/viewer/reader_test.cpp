#include <cstring>

#include "data/contents.h"
#include "kit/keys.h"
#include "tests/support/expected_screen.h"
#include "tests/viewer/screen_fixture.h"
#include "viewer/menu.h"
#include "viewer/screens.h"

namespace {

using test::snap_text;

// What a snapshot shows for a byte: its code page 852 character.
std::string glyph(std::uint8_t b) { return codepage::cp852_to_utf8(&b, 1); }

class Reader : public test::ViewerScreens {
 protected:
  // Article `position` of section 0 (0, 21, 22 or 100 lines), the keys, then Esc.
  void read(std::uint8_t position, const std::string& keys) {
    start(keys + " Esc");
    read_article(0, position, 0);
  }
  // The first line number shown on each rest, -1 when the text area is empty.
  std::vector<int> tops() {
    std::vector<int> out;
    for (const auto& s : session->host.snapshots()) {
      std::string first = snap_text(s, 2, 3, 8);
      out.push_back(first.rfind("line ", 0) == 0 ? std::stoi(first.substr(5)) : -1);
    }
    return out;
  }
  // The row of the thumb (0xAD) in column 79, or -1.
  int thumb_row(std::size_t snap_index) {
    for (int r = 2; r <= 22; ++r)
      if (snap_text(snap(snap_index), r, 79, 1) == glyph(0xAD)) return r;
    return -1;
  }
};

TEST_F(Reader, OneHundredLinesPageAndEndArithmetic) {
  read(3, "PgDn PgDn PgDn PgDn End Home Down PgUp PgDn Up PgUp");
  // PgDn: 21, 42, 63, then held at 79; End 79; Home 0; Down 1; PgUp from 1 to 0; PgDn 21;
  // Up 20; PgUp from 20 (not above 21) to 0.
  EXPECT_EQ(tops(), (std::vector<int>{0, 21, 42, 63, 79, 79, 0, 1, 0, 21, 20, 0}));
  EXPECT_EQ(snap_text(snap(4), 22, 3, 7), "line 99");
  EXPECT_EQ(thumb_row(0), 3);
  EXPECT_EQ(thumb_row(4), 21);                // last position: the last track cell
  EXPECT_EQ(thumb_row(1), 21 * 18 / 79 + 3);  // offset p * 18 / max_pos + 1, from row 2
}

TEST_F(Reader, LettersActLikeTheKeysWithTheirCodesAndAltBracketLeaves) {
  // Q is 81 (PgDn), P 80 (Down), H 72 (Up), O 79 (End), I 73 (PgUp), G 71 (Home); Alt+] is scan
  // code 27, Esc's character.
  start("\"Q\" \"P\" \"H\" \"O\" \"I\" \"G\" ext 27");
  read_article(0, 3, 0);
  EXPECT_EQ(tops(), (std::vector<int>{0, 21, 22, 21, 79, 58, 0}));
  EXPECT_TRUE(session->host.script_done());
}

TEST_F(Reader, PgUpFromTwentyTwoGoesToOne) {
  read(3, "PgDn Down PgUp");
  EXPECT_EQ(tops(), (std::vector<int>{0, 21, 22, 1}));
}

TEST_F(Reader, TwentyTwoLinesGetABarOfTwoPositions) {
  read(2, "Down Up");
  EXPECT_EQ(tops(), (std::vector<int>{0, 1, 0}));
  EXPECT_EQ(thumb_row(0), 3);
  EXPECT_EQ(thumb_row(1), 21);
  EXPECT_EQ(thumb_row(2), 3);
  EXPECT_EQ(snap_text(snap(0), 2, 79, 1), glyph(0xAC));   // top end
  EXPECT_EQ(snap_text(snap(0), 22, 79, 1), glyph(0xAA));  // bottom end
}

TEST_F(Reader, TwentyOneLinesOrFewerHaveNoBarAndDoNotMove) {
  read(1, "Down PgDn End Up PgUp Home");
  EXPECT_EQ(tops(), (std::vector<int>(7, 0)));
  EXPECT_EQ(snap_text(snap(0), 22, 3, 7), "line 20");
  for (int r = 2; r <= 22; ++r) EXPECT_EQ(snap_text(snap(0), r, 79, 1), "║") << r;
}

TEST_F(Reader, EmptyArticleShowsFrameTitleAndAuthorOnly) {
  read(0, "");
  const auto& s = snap(0);
  EXPECT_EQ(tops(), (std::vector<int>{-1}));
  std::string title = codepage::cp852_to_utf8(article_titles[0]);
  EXPECT_EQ(snap_text(s, 1, 2, static_cast<int>(std::strlen(article_titles[0]))), title);
  const char* author = author_names[article_authors[0]];
  int length = static_cast<int>(std::strlen(author));
  EXPECT_EQ(snap_text(s, 23, 78 - length, length), codepage::cp852_to_utf8(author));
  EXPECT_EQ(snap_text(s, 23, 77 - length, 1), "═");
  EXPECT_EQ(test::snap_attr(s, 2, 1), 0x0E);
  EXPECT_EQ(snap_text(s, 1, 0, 1), "╔");
  EXPECT_EQ(snap_text(s, 23, 0, 1), "╚");
  EXPECT_EQ(test::snap_attr(s, 0, 1), 0x0A);
  for (int r = 2; r <= 22; ++r) EXPECT_EQ(snap_text(s, r, 1, 78), std::string(78, ' ')) << r;
  // Status line 2 covers columns 0-55 only; here nothing was under it.
  EXPECT_EQ(snap_text(s, 24, 2, 3), "\u2191 \u2193");
  EXPECT_EQ(snap_text(s, 24, 56, 24), std::string(24, ' '));
}

TEST_F(Reader, AnArticleWithoutAnAuthorLeavesTheBottomFrameLineWhole) {
  // Section 7's first article (global index 57) has author index 0.
  start("Esc");
  read_article(7, 0, 57);
  const auto& s = snap(0);
  EXPECT_EQ(snap_text(s, 2, 3, 6), "s7a0 0");
  EXPECT_EQ(snap_text(s, 1, 2, static_cast<int>(std::strlen(article_titles[57]))),
            codepage::cp852_to_utf8(article_titles[57]));
  std::string frame;
  for (int c = 1; c <= 78; ++c) frame += "═";
  EXPECT_EQ(snap_text(s, 23, 1, 78), frame);
  for (int c = 1; c <= 78; ++c) EXPECT_EQ(test::snap_attr(s, c, 23), 0x0A) << c;
}

TEST_F(Reader, TheWholeScreenCellByCell) {
  // The 100-line article over the menu's title line and status line.
  start("Esc");
  draw_status_line(0, 0, 0x1D, 0x1E);
  draw_status_line(1, 24, 0x71, 0x7F);
  read_article(0, 3, 0);

  EXPECT_TRUE(test::shows(snap(0), "viewer/screens/reader_hundred_lines.txt"));
}

TEST_F(Reader, OpeningFadeAndDurations) {
  auto& s = start("Esc");
  read_article(0, 3, 0);
  const auto& first = snap(0);
  EXPECT_EQ(first.dac[5], (machine::Rgb{47, 47, 47}));
  EXPECT_EQ(test::snap_attr(first, 3, 2), 0x05);
  // 22 opening steps of a retrace wait and 20 ms, then the fade-in of 48 steps of 5 ms.
  std::uint64_t ms = first.t_us / 1000;
  EXPECT_GE(ms, 22 * 20 + 48 * 5u);
  EXPECT_LE(ms, 22 * (20 + 15) + 48 * 5u + 15);
  (void)s;
}

TEST_F(Reader, TabCyclesTheTextColourAndRedrawsInPlace) {
  std::string tabs;
  for (int i = 0; i < 15; ++i) tabs += "Tab ";
  read(3, "Down " + tabs);
  std::vector<int> colours;
  for (std::size_t i = 1; i < snaps(); ++i) colours.push_back(test::snap_attr(snap(i), 3, 2));
  EXPECT_EQ(colours, (std::vector<int>{5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 1, 2, 3, 4, 5}));
  for (int top : tops()) EXPECT_LE(top, 1);
  EXPECT_EQ(tops().back(), 1);
}

TEST_F(Reader, FromTheMenuAndBackTheSameArticleIsSelected) {
  auto& s = start("Down Down Down Enter PgDn Esc Esc Enter");
  fill_background(0x0C);
  main_menu();
  // The reader's rests show article 3 with its title on the frame; the menu after it has its bar
  // on article 3 again.
  bool saw_reader = false, back = false;
  for (const auto& snapshot : session->host.snapshots()) {
    if (snap_text(snapshot, 2, 3, 5) == "line ") saw_reader = true;
    if (saw_reader && test::snap_attr(snapshot, 30, 5) == 0x4E) back = true;
  }
  EXPECT_TRUE(saw_reader);
  EXPECT_TRUE(back);
  (void)s;
}

// The reader as written down beside the tests, opened from the menu in a whole run of the viewer:
// section 1's second article, 30 lines in the test's issue, at its top and after End.
class ReaderAsWritten : public test::ViewerScreens {};

TEST_F(ReaderAsWritten, AtTheTopAndAfterEnd) {
  run_whole_viewer("\"x\" PgDn Down Enter End Esc Esc Enter");
  EXPECT_TRUE(test::shows(rest(3), "viewer/screens/reader.txt"));
  EXPECT_TRUE(test::shows(rest(4), "viewer/screens/reader_end.txt"));
  // The text's colour 5 is the grey the opening fade left.
  EXPECT_EQ(rest(3).dac[5], (machine::Rgb{47, 47, 47}));
  EXPECT_EQ(rest(4).dac[5], (machine::Rgb{47, 47, 47}));
}

TEST_F(ReaderAsWritten, AnArticleWithoutAnAuthor) {
  run_whole_viewer("\"x\" PgDn PgDn PgDn PgDn PgDn PgDn PgDn Enter Esc Esc Enter");
  EXPECT_TRUE(test::shows(rest(8), "viewer/screens/reader_no_author.txt"));
}

}  // namespace
