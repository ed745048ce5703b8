// What each text-mode demonstration draws, key by key.
#include "kit/windows.h"
#include "tests/kit_demo/demo_session.h"

namespace {

using test::open_item;
using test::run_demo;
using test::Shot;

TEST(KitDemoScreens, FramesShowTheFiveStyles) {
  test::DemoRun run = run_demo(open_item(1) + "Esc Esc");
  const Shot s = run.rests().at(1);
  EXPECT_TRUE(s.shows("Ramki: pięć stylów draw_box"));
  for (int style = 1; style <= 5; ++style) {
    SCOPED_TRACE(style);
    const std::uint8_t* e = frame_styles[style - 1];
    int left = 1 + (style - 1) * 16, right = left + 14;
    EXPECT_EQ(s.ch(left, 6), e[0]);
    EXPECT_EQ(s.ch(left, 12), e[1]);
    EXPECT_EQ(s.ch(right, 6), e[2]);
    EXPECT_EQ(s.ch(right, 12), e[3]);
    EXPECT_EQ(s.ch(left, 9), e[4]);
    EXPECT_EQ(s.ch(left + 5, 12), e[5]);
    EXPECT_EQ(s.row(8, left + 5, 6), "Styl " + std::to_string(style));
  }
  EXPECT_EQ(s.attr(1, 6), 0x1E);
  EXPECT_EQ(s.attr(72, 9), 0x4E);
}

TEST(KitDemoScreens, WindowsAreCreatedMovedAndDestroyed) {
  test::DemoRun run = run_demo(open_item(2) + "Right Right Down Ins Left Up Up Del Del Ins Esc Esc");
  const std::vector<Shot> r = run.rests(1);
  ASSERT_GE(r.size(), 13u);
  // Window 1 at (6, 3), 28 x 7, single frame, white on blue.
  const Shot& first = r[1];
  EXPECT_EQ(first.row(3, 6, 10), "┌─ Okno 1 ");
  EXPECT_EQ(first.row(6, 7, 26), "   kolumna 06, wiersz 03  ");
  EXPECT_EQ(first.attr(6, 3), 0x1F);
  EXPECT_EQ(first.ch(33, 9), 0xD9);
  // Two steps right and one down: at (8, 4), the background back where it stood.
  const Shot& moved = r[4];
  EXPECT_EQ(moved.row(4, 8, 10), "┌─ Okno 1 ");
  EXPECT_EQ(moved.row(7, 9, 26), "   kolumna 08, wiersz 04  ");
  EXPECT_EQ(moved.ch(6, 3), 0xB0);
  EXPECT_EQ(moved.attr(6, 3), 0x19);
  // Ins: window 2 over it at (15, 6), double frame, white on green; the arrows move it.
  EXPECT_EQ(r[5].row(6, 15, 10), "╔═ Okno 2 ");
  EXPECT_EQ(r[5].attr(20, 8), 0x2F);
  EXPECT_EQ(r[8].row(4, 14, 10), "╔═ Okno 2 ");
  // Del: window 2 gone, window 1 whole again under it; Del again: nothing left but background.
  EXPECT_EQ(r[9].row(4, 8, 10), "┌─ Okno 1 ");
  EXPECT_EQ(r[9].row(5, 9, 26), "      Okno na wierzchu    ");
  // Every cell of the background is back as the backdrop drew it, but the note on row 22.
  for (int row = 1; row < 24; ++row)
    for (int col = 0; col < 80; ++col)
      if (row != 22 && (r[10].ch(col, row) != 0xB0 || r[10].attr(col, row) != 0x19))
        ADD_FAILURE() << "cell (" << col << ", " << row << ")";
  EXPECT_EQ(r[11].row(3, 6, 10), "┌─ Okno 1 ");
  // Esc destroys the windows and gives the list back.
  EXPECT_TRUE(r[12].shows("Brolik 7 - zestaw ekranowy w akcji"));
}

TEST(KitDemoScreens, TheConfirmDialogAnswersAndEscLeaves) {
  test::DemoRun run = run_demo(open_item(3) + "Enter Right Enter \"t\" \"n\" Esc Esc");
  const std::vector<Shot> r = run.rests(2);
  ASSERT_GE(r.size(), 8u);
  const Shot& ask = r[1];
  EXPECT_EQ(ask.row(9, 26, 27), "╔═════════════════════════╗");
  EXPECT_EQ(ask.row(10, 32, 15), "Zapisać zmiany?");
  EXPECT_EQ(ask.row(11, 35, 9), "Na pewno?");
  EXPECT_EQ(ask.row(13, 33, 14), "TAK        NIE");
  EXPECT_EQ(ask.attr(33, 13), 0x70);  // TAK highlighted: its span XORed with 0x77
  EXPECT_EQ(ask.attr(29, 13), 0x78);
  EXPECT_EQ(ask.attr(43, 13), 0x07);
  EXPECT_EQ(r[2].row(18, 33, 16), " Odpowiedź: TAK ");
  EXPECT_EQ(r[3].attr(43, 13), 0x70);  // Right: NIE highlighted
  EXPECT_EQ(r[3].attr(33, 13), 0x07);
  EXPECT_EQ(r[4].row(18, 33, 16), " Odpowiedź: NIE ");
  EXPECT_EQ(r[5].row(18, 33, 16), " Odpowiedź: TAK ");
  EXPECT_EQ(r[6].row(18, 33, 16), " Odpowiedź: NIE ");
  EXPECT_TRUE(r[7].shows("Brolik 7 - zestaw ekranowy w akcji"));
}

TEST(KitDemoScreens, AMessageBoxInEachAlignment) {
  test::DemoRun run = run_demo(open_item(4) + "Space Space Space Esc");
  const std::vector<Shot> r = run.rests(3);
  ASSERT_GE(r.size(), 5u);
  // 4 lines, the widest 23: a window at column 29, row 10, 25 x 6, inside columns 30-52.
  struct Case {
    const char* title;
    int title_cells;
    std::uint8_t attr;
    int short_line_at;  // where "i jeden" starts
  };
  const Case cases[3] = {
      {"═ Do lewej ═", 12, 0x1E, 30}, {"═ Do środka ═", 13, 0x2F, 38}, {"═ Do prawej ═", 13, 0x4E, 46}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(cases[i].title);
    const Shot& s = r[static_cast<std::size_t>(1 + i)];
    EXPECT_EQ(s.row(10, 30, cases[i].title_cells), cases[i].title);
    EXPECT_EQ(s.row(13, 30, 23), "wiersze różnej długości");
    const int at = cases[i].short_line_at;
    EXPECT_EQ(s.row(14, 30, 23), std::string(static_cast<std::size_t>(at - 30), ' ') + "i jeden" +
                                     std::string(static_cast<std::size_t>(52 - at - 6), ' '));
    EXPECT_EQ(s.attr(29, 10), cases[i].attr);
    EXPECT_EQ(s.attr(40, 12), cases[i].attr);
    EXPECT_EQ(s.ch(53, 15), 0xBC);
  }
  EXPECT_TRUE(r[4].shows("Brolik 7 - zestaw ekranowy w akcji"));
}

TEST(KitDemoScreens, ScrollBarsFollowTheKeysAndKeepTheirCellsColours) {
  test::DemoRun run = run_demo(open_item(5) + "Down Down Down PgDn PgDn PgDn PgDn PgDn Right End Up Home Esc Esc");
  const std::vector<Shot> r = run.rests(4);
  ASSERT_GE(r.size(), 15u);
  // Vertical: column 69, rows 4-20 (▲, 15 track cells, ▼); horizontal: row 20, columns 10-66.
  auto thumb_row = [](const Shot& s) {
    for (int row = 5; row < 20; ++row)
      if (s.ch(69, row) == 0x08) return row;
    return -1;
  };
  auto thumb_col = [](const Shot& s) {
    for (int col = 11; col < 66; ++col)
      if (s.ch(col, 20) == 0x08) return col;
    return -1;
  };
  const Shot& start = r[1];
  EXPECT_EQ(start.ch(69, 4), 0x1E);
  EXPECT_EQ(start.ch(69, 20), 0x1F);
  EXPECT_EQ(start.ch(10, 20), 0x11);
  EXPECT_EQ(start.ch(66, 20), 0x10);
  EXPECT_EQ(start.ch(69, 10), 0xB0);
  EXPECT_EQ(thumb_row(start), 5);
  EXPECT_EQ(thumb_col(start), 11);
  EXPECT_EQ(start.row(12, 12, 32), "pion: 00 z 99    poziom: 00 z 99");
  // Position p of 100 on a bar of span 14: offset p * 14 / 99 + 1.
  struct Step {
    int shot, down, across;
  };
  const Step steps[] = {{4, 3, 0}, {9, 53, 0}, {10, 53, 1}, {11, 99, 99}, {12, 98, 99}, {13, 0, 0}};
  for (const Step& k : steps) {
    SCOPED_TRACE(k.shot);
    const Shot& s = r[static_cast<std::size_t>(k.shot)];
    EXPECT_EQ(thumb_row(s), 4 + k.down * 14 / 99 + 1);
    EXPECT_EQ(thumb_col(s), 10 + k.across * 54 / 99 + 1);
    char line[40];
    std::snprintf(line, sizeof line, "pion: %02d z 99    poziom: %02d z 99", k.down, k.across);
    EXPECT_EQ(s.row(12, 12, 32), line);
    EXPECT_EQ(s.attr(69, thumb_row(s)), 0x1F);
  }
}

TEST(KitDemoScreens, TheLineEditorTakesPolishLettersInsDelBackspaceAndEsc) {
  // Home keeps the offered text; Ins opens a space; ą overwrites it; Del closes up over Z;
  // Backspace takes ą back; Enter takes the text. Then x replaces it all, and Esc leaves.
  test::DemoRun run =
      run_demo(open_item(6) + "Home Ins \"ą\" Del Backspace Enter \"x\" \"ł\" Enter End Backspace Esc Esc");
  const std::vector<Shot> r = run.rests(5);
  ASSERT_GE(r.size(), 14u);
  const Shot& offered = r[1];
  EXPECT_EQ(offered.row(10, 19, 18), "Zażółć gęślą jaźń ");
  EXPECT_EQ(offered.row(10, 12, 6), "Tekst:");
  // Before the first key the whole text and the cell after it are the cursor.
  EXPECT_EQ(offered.attr(19, 10), 0x07);
  EXPECT_EQ(offered.attr(36, 10), 0x07);
  EXPECT_EQ(offered.attr(37, 10), 0x70);
  EXPECT_EQ(r[2].attr(19, 10), 0x07);  // Home: the cursor on the first cell alone
  EXPECT_EQ(r[2].attr(20, 10), 0x70);
  EXPECT_EQ(r[3].row(10, 19, 19), " Zażółć gęślą jaźń ");
  EXPECT_EQ(r[4].row(10, 19, 19), "ąZażółć gęślą jaźń ");
  EXPECT_EQ(r[5].row(10, 19, 19), "ąażółć gęślą jaźń  ");
  EXPECT_EQ(r[6].row(10, 19, 19), "ażółć gęślą jaźń   ");
  EXPECT_EQ(r[7].row(13, 13, 28), "Przyjęto: «ażółć gęślą jaźń»");
  // A character as the first key replaces the offered text; then typing goes on after it.
  EXPECT_EQ(r[8].row(10, 19, 4), "x   ");
  EXPECT_EQ(r[9].row(10, 19, 4), "xł  ");
  EXPECT_EQ(r[10].row(13, 13, 14), "Przyjęto: «xł»");
  // End puts the cursor after the last cell; Backspace blanks that cell and stays on it.
  EXPECT_EQ(r[11].attr(59, 10), 0x68);  // the cell after the field, in the window's 0x1F
  EXPECT_EQ(r[12].attr(58, 10), 0x07);
  EXPECT_EQ(r[12].attr(59, 10), 0x1F);
  EXPECT_TRUE(r[13].shows("Brolik 7 - zestaw ekranowy w akcji"));
}

}  // namespace
