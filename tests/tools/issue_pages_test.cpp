// The issue's text pages: what each page holds and where it leads, from an issue in memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <sstream>
#include <string>

#include "base/codepage.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/issue_fixture.h"
#include "tools/issue_commands.h"
#include "tools/issue_pages.h"
#include "tools/issue_sources.h"

namespace {

// Issue lines are held in code page 852 while the literals here are UTF-8. The result is
// dereferenced without a check, so pass only characters the code page has.
std::string cp(const char* utf8) { return *codepage::to_cp852(utf8); }

// A kept block wider than a phone opens as a stop of the keyboard, named for a screen reader.
const std::string wide_pre = "<pre tabindex=\"0\" role=\"group\" aria-label=\"Układ z ekranu, przewijany w bok\">";

// Every article with one line of text naming it, and its three description lines.
issue::Issue small_issue() {
  // The numbers in the texts count from 0 while page names count from 1: "Tekst 0.1" belongs on
  // s1-02.html. Each section is filled to its section_size, so each article the contents page
  // links to has a page.
  issue::Issue is;
  for (int s = 0; s < issue::section_count; ++s)
    for (int k = 0; k < issue::section_size(s); ++k) {
      issue::Article a;
      // The padding and the empty third line are there on purpose, for the test that expects them
      // to be dropped from the page.
      a.description = {"  Opis " + std::to_string(s) + "." + std::to_string(k) + "   ", "drugi wiersz", ""};
      a.text = {"Tekst " + std::to_string(s) + "." + std::to_string(k)};
      is.sections[static_cast<std::size_t>(s)].push_back(a);
    }
  is.help = {"F1 - pomoc"};
  is.authors = {"Redakcja"};
  return is;
}

// The reference points into the caller's vector, so the callers keep the pages in a named variable
// while they use it. An unknown name throws, which GoogleTest reports as a failure of the test.
const issue::TextPage& page_named(const std::vector<issue::TextPage>& pages, const std::string& name) {
  auto it = std::find_if(pages.begin(), pages.end(), [&](const issue::TextPage& p) { return p.file == name; });
  if (it == pages.end()) throw std::runtime_error("no page " + name);
  return *it;
}

bool has(const std::string& html, const std::string& part) { return html.find(part) != std::string::npos; }

TEST(IssuePages, OnePagePerArticleBesideContentsHelpAndAuthors) {
  const auto pages = issue::text_pages(small_issue());
  // 64 articles and the contents, help and authors pages make 67.
  EXPECT_EQ(pages.size(), static_cast<std::size_t>(issue::article_total()) + 3);
  EXPECT_EQ(pages.front().file, "index.html");
  // Section and article are passed counting from 0 and written counting from 1, the article with
  // two digits so that names sort in reading order.
  EXPECT_EQ(issue::article_page_name(0, 0), "s1-01.html");
  EXPECT_EQ(issue::article_page_name(6, 13), "s7-14.html");
  const std::string& contents = page_named(pages, "index.html").html;
  for (int s = 0; s < issue::section_count; ++s)
    for (int k = 0; k < issue::section_size(s); ++k)
      EXPECT_TRUE(has(contents, "href=\"" + issue::article_page_name(s, k) + "\"")) << s << "." << k;
  EXPECT_TRUE(has(contents, "href=\"help.html\""));
  EXPECT_TRUE(has(contents, "href=\"authors.html\""));
  EXPECT_TRUE(has(contents, "<h2>WSTĘPNIAKI</h2>"));  // the menu's name without its colon
}

TEST(IssuePages, AnArticleHasItsTitleAuthorDescriptionAndText) {
  const auto pages = issue::text_pages(small_issue());
  const std::string& html = page_named(pages, "s1-02.html").html;
  // small_issue sets no title or author, so both must come from the table of contents by the
  // article's position.
  EXPECT_TRUE(has(html, "<h1>Słówko od Jeżyny</h1>"));
  EXPECT_TRUE(has(html, "<p class=\"author\">Jeżyna</p>"));
  // The description's lines joined, their padding gone, an empty line left out.
  EXPECT_TRUE(has(html, "<p class=\"description\">Opis 0.1 drugi wiersz</p>"));
  EXPECT_TRUE(has(html, "<div class=\"text\">\n<p>Tekst 0.1</p>\n</div>"));
  EXPECT_TRUE(has(html, "href=\"../index.html\""));
  // The same article on the magazine's screen.
  EXPECT_TRUE(has(html, "<a href=\"../index.html#a=1.2\">"));
}

TEST(IssuePages, ArticlesLeadToTheirNeighboursAcrossSections) {
  struct Case {
    const char* page;
    const char* prev;  // "" where there is none
    const char* next;
  };
  // The cases are the places where the chain can break: its two ends, and the step from the fourth
  // and last article of section 1 to the first of section 2 in both directions.
  const Case cases[] = {
      {"s1-01.html", "", "s1-02.html"},
      {"s1-04.html", "s1-03.html", "s2-01.html"},
      {"s2-01.html", "s1-04.html", "s2-02.html"},
      {"s8-07.html", "s8-06.html", ""},
  };
  const auto pages = issue::text_pages(small_issue());
  for (const Case& c : cases) {
    const std::string& html = page_named(pages, c.page).html;
    // Presence of the link is checked against the table in both directions, so a link that leads
    // nowhere at either end of the chain fails too.
    EXPECT_EQ(has(html, "rel=\"prev\""), *c.prev != '\0') << c.page;
    EXPECT_EQ(has(html, "rel=\"next\""), *c.next != '\0') << c.page;
    if (*c.prev) {
      EXPECT_TRUE(has(html, std::string("<a href=\"") + c.prev + "\" rel=\"prev\"")) << c.page;
    }
    if (*c.next) {
      EXPECT_TRUE(has(html, std::string("<a href=\"") + c.next + "\" rel=\"next\"")) << c.page;
    }
  }
}

TEST(IssuePages, TextIsEscapedAndShownAsTheScreenShowsIt) {
  issue::Issue is = small_issue();
  // The two control bytes are given with their length and not through cp, since they stand for the
  // bytes as stored; the page must show their graphic symbols. The empty last line must leave no
  // trailing break.
  is.sections[0][0].text = {cp("a < b && c > d \"cytat\""), cp("zażółć"), std::string("\x01\x10", 2), ""};
  is.sections[0][0].description = {cp("<b>nie znacznik</b>"), "", ""};
  const auto pages = issue::text_pages(is);
  const std::string& html = page_named(pages, "s1-01.html").html;
  EXPECT_TRUE(has(html, "<p>a &lt; b &amp;&amp; c &gt; d &quot;cytat&quot;<br>\nzażółć<br>\n☺►</p>"));
  EXPECT_TRUE(has(html, "<p class=\"description\">&lt;b&gt;nie znacznik&lt;/b&gt;</p>"));
  // Searches the whole page, so the description must not slip through unescaped in any other place
  // either.
  EXPECT_FALSE(has(html, "<b>"));
}

// An article's text as a narrow screen can wrap it: each case one block of source lines, and the
// HTML its text gives.
TEST(IssuePages, ParagraphsFlowAndWhatTheTextLaysOutStays) {
  const std::string wrapped(70, 'x');  // a line the next long word did not fit on (76 columns)
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::string html;
  };
  const Case cases[] = {
      {"a wrapped paragraph joins", {wrapped, "dalszy ciąg zdania."}, "<p>" + wrapped + " dalszy ciąg zdania.</p>"},
      {"a line the next word fitted on ends there",
       {"Krótki wiersz,", "i drugi."},
       "<p>Krótki wiersz,<br>\ni drugi.</p>"},
      {"one-letter words moved down with the next",
       {std::string(68, 'x'), "w kolejce po pączki."},
       "<p>" + std::string(68, 'x') + " w kolejce po pączki.</p>"},
      {"a number moved down with its unit",
       {std::string(70, 'x'), "507 KB pamięci."},
       "<p>" + std::string(70, 'x') + " 507 KB pamięci.</p>"},
      {"a score moved down whole",
       {std::string(69, 'x'), "7 do 2. Rewanż."},
       "<p>" + std::string(69, 'x') + " 7 do 2. Rewanż.</p>"},
      {"a number whose word fitted ends there",
       {std::string(69, 'x'), "7 dni. Potem."},
       "<p>" + std::string(69, 'x') + "<br>\n7 dni. Potem.</p>"},
      {"list items, continuations joined",
       {"1. Pierwszy krok", "   i jego reszta.", "2. Drugi krok."},
       "<ul class=\"lines\">\n<li>1. Pierwszy krok i jego reszta.</li>\n<li>2. Drugi krok.</li>\n</ul>"},
      {"a list set in as a whole",
       {"   - pecet,", "   - 486 dla tych, którzy", "     chcieli."},
       "<ul class=\"lines\">\n<li>- pecet,</li>\n<li>- 486 dla tych, którzy chcieli.</li>\n</ul>"},
      {"dialogue and interview turns",
       {"- Sprawa? - zapytałem.", "- Tak.", "K: Skąd?", "Cichy: Z pracowni."},
       "<ul class=\"lines\">\n<li>- Sprawa? - zapytałem.</li>\n<li>- Tak.</li>\n<li>K: Skąd?</li>\n"
       "<li>Cichy: Z pracowni.</li>\n</ul>"},
      {"a paragraph before a list",
       {"Procedura:", "1. Zapisać."},
       "<p>Procedura:</p>\n<ul class=\"lines\">\n<li>1. Zapisać.</li>\n</ul>"},
      {"numbered items past a hundred, each its own",
       {"99. Przedostatni,", "100. setny,", "101. i ostatni."},
       "<ul class=\"lines\">\n<li>99. Przedostatni,</li>\n<li>100. setny,</li>\n<li>101. i ostatni.</li>\n</ul>"},
      {"a numbered item after a wrapped line",
       {wrapped, "100. punkt."},
       "<p>" + wrapped + "</p>\n<ul class=\"lines\">\n<li>100. punkt.</li>\n</ul>"},
      {"a year starting a line is no item",
       {std::string(71, 'x'), "2000. Dalej."},
       "<p>" + std::string(71, 'x') + " 2000. Dalej.</p>"},
      {"an ellipsis alone stays", {"..."}, "<pre>...\n</pre>"},
      {"a paragraph opening with an ellipsis", {"...a potem cisza.", "Długa."}, "<p>...a potem cisza.<br>\nDługa.</p>"},
      {"a lone star stays", {"*"}, "<pre>*\n</pre>"},
      {"a centred row of stars stays, wider than a phone",
       {std::string(33, ' ') + "* * *"},
       wide_pre + std::string(33, ' ') + "* * *\n</pre>"},
      {"columns stay",
       {"   Komputery ........ 30", "   Bez problemu ..... 24"},
       "<pre>   Komputery ........ 30\n   Bez problemu ..... 24\n</pre>"},
      {"a table with gaps stays",
       {"Nazwa      Rok", "Kret       1999"},
       "<pre>Nazwa      Rok\nKret       1999\n</pre>"},
      {"a drawing stays", {"+--+--+", "|##|  |"}, "<pre>+--+--+\n|##|  |\n</pre>"},
      {"lines set in otherwise stay", {"Wiersz", "    wcięty"}, "<pre>Wiersz\n    wcięty\n</pre>"},
      {"a title centred by hand",
       {std::string(20, ' ') + "Trzeci przypadek Inspektora Bajta"},
       "<p class=\"centred\">Trzeci przypadek Inspektora Bajta</p>"},
      {"a signature at the right",
       {std::string(60, ' ') + "Zgred", std::string(34, ' ') + "(zegar sprawdzony, bateria wymieniona)"},
       "<p class=\"right\">Zgred<br>\n(zegar sprawdzony, bateria wymieniona)</p>"},
  };
  for (const Case& c : cases) {
    issue::Issue is = small_issue();
    is.sections[0][0].text.clear();
    for (const std::string& line : c.lines) is.sections[0][0].text.push_back(cp(line.c_str()));
    const auto pages = issue::text_pages(is);
    const std::string& html = page_named(pages, "s1-01.html").html;
    EXPECT_TRUE(has(html, "<div class=\"text\">\n" + c.html + "\n</div>")) << c.what << "\n" << html;
  }
}

// Issue 7's own texts, as their pages give them: what the authors laid out by hand stays so, each
// numbered point starts a line of its own, and no paragraph breaks where the source only wrapped.
TEST(IssuePages, IssueSevensLayoutStays) {
  std::vector<issue::Problem> problems;
  const issue::Issue seven = issue::read_sources(BROLIK_ISSUE_SOURCES, problems);
  ASSERT_TRUE(problems.empty()) << issue::describe(problems.front());
  const auto pages = issue::text_pages(seven);
  struct Case {
    const char* page;
    std::string holds;
  };
  const Case cases[] = {
      // The letters' page parts its letters by a centred "* * *".
      {"s2-11.html", wide_pre + std::string(33, ' ') + "* * *\n</pre>"},
      // A lone star between two paragraphs.
      {"s7-12.html", "Poczekam.</p>\n<pre>*\n</pre>\n<p>UWAGA na koniec:"},
      // Titles centred by hand.
      {"s7-03.html", "<p class=\"centred\">Trzeci przypadek Inspektora Bajta</p>"},
      {"s7-02.html", "<p class=\"centred\">Kudłaty, przy świeczce, styczeń 2000</p>"},
      // Numbered points, one a block: each opens its own element.
      {"s1-02.html", "<li>1. &quot;Wogóle&quot;."},
      {"s1-02.html", "<li>2. &quot;Poszłem&quot;."},
      {"s1-02.html", "<p>4. &quot;Tą grę&quot;."},
      {"s1-02.html", "<li>5. Trzy wykrzykniki."},
      {"s1-03.html", "<li>1. Zrób na twardym dysku katalog"},
      {"s1-03.html", "</li>\n<li>2. Rozpakuj do niego wszystko"},
      // Points numbered to 12, their numbers set right: kept as the source lays them out.
      {"s2-06.html", "\n 6. LEWY BLIŹNIAK i\n 7. PRAWY BLIŹNIAK."},
      {"s2-06.html", "\n10. TRÓJNIK. 386."},
      // A year that starts a line is the sentence's, not a point.
      {"s1-01.html", " 2000. Fabrykę Pierogów"},
      // A score the author moved down whole: the line before only wrapped.
      {"s5-08.html", "Grałem z bratem. Wygrałem 7 do 2."},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(has(page_named(pages, c.page).html, c.holds)) << c.page << " has no\n" << c.holds;
}

TEST(IssuePages, EmptyLinesPartTheBlocks) {
  issue::Issue is = small_issue();
  // These short lines would be joined by a break if they touched. A line of spaces parts them like
  // an empty one, and two such lines in a row give no empty paragraph.
  is.sections[0][0].text = {cp("Pierwszy."), "", "   ", cp("Drugi.")};
  const auto pages = issue::text_pages(is);
  const std::string& html = page_named(pages, "s1-01.html").html;
  EXPECT_TRUE(has(html, "<div class=\"text\">\n<p>Pierwszy.</p>\n<p>Drugi.</p>\n</div>"));
}

TEST(IssuePages, AnEmptyDescriptionGivesNoParagraph) {
  issue::Issue is = small_issue();
  // All three lines are blank once trimmed, so the paragraph must go as a whole and not stay as an
  // empty element.
  is.sections[3][2].description = {"   ", "", ""};
  const auto pages = issue::text_pages(is);
  const std::string& html = page_named(pages, "s4-03.html").html;
  EXPECT_FALSE(has(html, "class=\"description\""));
  EXPECT_TRUE(has(html, "<h1>"));
}

TEST(IssuePages, AFolderWithoutTheIssueWritesNothing) {
  std::ostringstream err;
  // Status 1 means the issue could not be turned into pages, and 2, below, a wrong command line.
  EXPECT_EQ(issue::issue_pages_command({"/nonexistent/brolik-issue", "/nonexistent/brolik-pages"}, err), 1);
  EXPECT_TRUE(has(err.str(), "brl1.dat: cannot be read"));
  EXPECT_TRUE(has(err.str(), "no page written"));
  std::ostringstream usage;
  EXPECT_EQ(issue::issue_pages_command({"only-one"}, usage), 2);
}

TEST(IssuePages, AFileShortOfItsChunksIsToldAndNoPageWritten) {
  test::TempDir dir;
  const std::array<std::string, issue::section_count> files = issue::pack(small_issue());
  for (int s = 0; s < issue::section_count; ++s)
    dir.write(issue::issue_file_name(s), files[static_cast<std::size_t>(s)]);
  {
    std::ostringstream err;
    EXPECT_EQ(issue::issue_pages_command({dir.path().string(), (dir / "pages").string()}, err), 0) << err.str();
    EXPECT_TRUE(std::filesystem::exists(dir / "pages" / "index.html"));
  }
  // brl2.dat without its last chunk: the file as packed, cut where that chunk begins.
  const std::string brl2 = files[1];
  const std::string brl2_short = brl2.substr(0, issue::parse_issue_file(brl2).chunks.back().offset);
  struct Case {
    const char* what;
    const char* file;
    std::string bytes;
    const char* told;
  };
  const Case cases[] = {
      {"zero bytes", "brl1.dat", "", "brl1.dat: holds 0 of the 7 chunks the pages are made of"},
      {"cut inside a header", "brl1.dat", std::string("\x03\x00", 2), "brl1.dat: damaged: chunk 0: header cut short"},
      {"one chunk of seven", "brl1.dat", issue::chunk_bytes({"a"}),
       "brl1.dat: holds 1 of the 7 chunks the pages are made of"},
      {"the last chunk missing", "brl2.dat", brl2_short, "brl2.dat: holds 11 of the 12 chunks the pages are made of"},
      // Pages are made of a sound issue only, and a file is read no further than the viewer reads.
      {"a text cut short", "brl1.dat", files[0].substr(0, files[0].size() - 3),
       "brl1.dat: damaged: chunk 6: text_size is"},
      {"noise", "brl1.dat", test::noise(1 << 20), "brl1.dat: damaged: "},
      {"larger than the viewer reads", "brl1.dat", std::string(issue::largest_file + 1, '\0'),
       "brl1.dat: cannot be read: larger than 16777984 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int s = 0; s < issue::section_count; ++s)
      dir.write(issue::issue_file_name(s), files[static_cast<std::size_t>(s)]);
    dir.write(c.file, c.bytes);
    std::filesystem::remove_all(dir / "out");
    std::ostringstream err;
    EXPECT_EQ(issue::issue_pages_command({dir.path().string(), (dir / "out").string()}, err), 1);
    const std::string told = err.str();
    EXPECT_TRUE(has(told, c.told)) << told.substr(0, 500);
    // One line for the file, however much of it is wrong, and one for the end.
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 2) << told.substr(0, 500);
    EXPECT_TRUE(has(told, "no page written"));
    EXPECT_FALSE(std::filesystem::exists(dir / "out"));
  }
}

}  // namespace
