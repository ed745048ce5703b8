// The progress bar over the job of indexing the issue's files.
#include <cstdlib>
#include <filesystem>

#include "tests/kit_demo/demo_session.h"

namespace {

using test::open_item;
using test::run_demo;
using test::Shot;

// The percentage the bar shows: the digits that end at column 40 of row 13.
int percent_shown(const Shot& s) {
  if (s.ch(41, 13) != '%') return -1;
  // Walks left over the digits, at most to column 30, where the bar starts. For "100%" it stops at
  // 38 and reads three characters.
  int first = 40;
  while (first > 30 && s.ch(first - 1, 13) >= '0' && s.ch(first - 1, 13) <= '9') --first;
  return std::atoi(s.row(13, first, 41 - first).c_str());
}

// Samples the bar every 100 ms while the job runs. Both the number and the filled cells may stand
// still between two samples but must not go back.
TEST(KitDemoProgress, TheBarFillsOverTheWholeIssueAndNeverMovesBack) {
  std::string script = open_item(7);
  for (int i = 0; i < 26; ++i) script += "wait 100 snap ";
  script += "wait 1000 Esc Esc";
  test::DemoRun run = run_demo(script);
  std::vector<int> percents;
  // Indexed by screen column, so 51 entries reach the bar's last column, 50.
  std::vector<bool> filled(51, false);
  for (const Shot& s : run.shots) {
    // Snapshots taken after the bar's window has closed show no percentage and are left out.
    if (s.why != "snap" || percent_shown(s) < 0) continue;
    percents.push_back(percent_shown(s));
    EXPECT_EQ(s.row(12, 28, 17), "╔═ Indeksowanie ═");
    for (int c = 30; c <= 50; ++c) {
      if (c >= 37 && c <= 41) continue;  // where the number may stand
      if (filled[static_cast<std::size_t>(c)]) {
        EXPECT_EQ(s.ch(c, 13), 0xDB) << "column " << c << " moved back";
      }
      filled[static_cast<std::size_t>(c)] = s.ch(c, 13) == 0xDB;
      EXPECT_TRUE(s.ch(c, 13) == 0xDB || s.ch(c, 13) == 0xB1) << c;
    }
  }
  ASSERT_GE(percents.size(), 10u);  // the job takes a while: the bar is seen many times
  for (std::size_t i = 1; i < percents.size(); ++i) EXPECT_LE(percents[i - 1], percents[i]) << i;
  // The first sample must catch the job near its start and the last one must catch the full bar
  // before its window closes.
  EXPECT_LT(percents.front(), 20);
  EXPECT_EQ(percents.back(), 100);
  EXPECT_TRUE(filled[50]);

  // Then the totals, in a box of their own.
  std::uint64_t bytes = 0;
  // Summed from the same folder the demo ran in, so the expected total follows the files
  // themselves.
  for (int f = 1; f <= 8; ++f)
    bytes += std::filesystem::file_size(std::filesystem::path(BROLIK_ISSUE_DIR) / ("brl" + std::to_string(f) + ".dat"));
  // Six Down keys come before Enter, so r[0] is the list on item 7, r[1] the totals box and r[2]
  // the list again.
  const std::vector<Shot> r = run.rests(6);
  ASSERT_GE(r.size(), 3u);
  const Shot& totals = r[1];
  EXPECT_TRUE(totals.shows("═ Indeks numeru ═"));
  EXPECT_TRUE(totals.shows(" Pliki:              8 "));
  EXPECT_TRUE(totals.shows(" Bajty:              " + std::to_string(bytes) + " "));
  EXPECT_TRUE(totals.shows(" Niezgodne nagłówki: 0 "));
  EXPECT_FALSE(totals.shows(" Wiersze:            0 "));
  EXPECT_FALSE(totals.shows("Indeksowanie"));  // the bar's window is gone
  EXPECT_TRUE(r[2].shows("Brolik 7 - zestaw ekranowy w akcji"));
}

TEST(KitDemoProgress, EscStopsTheJob) {
  test::DemoRun run = run_demo(open_item(7) + "wait 500 Esc wait 100 snap Esc Esc");
  const std::vector<Shot> r = run.rests(6);
  ASSERT_GE(r.size(), 3u);
  EXPECT_TRUE(r[1].shows("Indeksowanie przerwane klawiszem Esc"));
  // The message must come soon after the key at 500 ms, well before the whole job could have run.
  EXPECT_LT(r[1].t_ms, 1000u);
  EXPECT_TRUE(r[2].shows("Brolik 7 - zestaw ekranowy w akcji"));
}

TEST(KitDemoProgress, WithoutTheIssuesFilesItSaysSo) {
  // An empty folder stands in for the missing files: the message must appear at once, without the
  // bar's window, and Esc must still lead back to the list.
  test::TempDir empty;
  test::DemoRun run = run_demo(open_item(7) + "Esc Esc", empty.path());
  const std::vector<Shot> r = run.rests(6);
  ASSERT_GE(r.size(), 3u);
  EXPECT_TRUE(r[1].shows("Nie ma plików brl1.dat ... brl8.dat"));
  EXPECT_FALSE(r[1].shows("Indeksowanie"));
}

}  // namespace
