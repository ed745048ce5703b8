// The table of contents in the issue's sources: issue 7's reads back as the tables the viewer is
// built with, a new issue's uses every room the menu has, make_contents writes its tables or
// nothing, and pack_issue's folder holds the font, palettes and pictures the viewer and the kit
// look for.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "formats/gfx_format.h"
#include "formats/issue_file.h"
#include "tests/tools/issue_fixture.h"
#include "tools/compiled_contents.h"
#include "tools/issue_contents.h"
#include "tools/issue_lines.h"
#include "viewer/start/issue_files_check.h"

namespace {

using namespace std::string_literals;
using test::Tree;
namespace fs = std::filesystem;

issue::Contents parse(const std::string& text) {
  std::vector<issue::Problem> problems;
  issue::Contents c = issue::parse_contents(text, "contents.txt", problems);
  for (const issue::Problem& p : problems) ADD_FAILURE() << issue::describe(p);
  return c;
}

TEST(IssueContents, TheRepositorysReadsBackAsTheCompiledTables) {
  std::vector<issue::Problem> problems;
  issue::Contents own = issue::read_contents(fs::path(BROLIK_ISSUE_SOURCES) / "contents.txt", problems);
  ASSERT_TRUE(problems.empty()) << issue::describe(problems.front());
  const std::string tables = issue::contents_tables(issue::compiled_contents());
  EXPECT_EQ(issue::contents_tables(own), tables);
  // Its source form, as dump_issue --tree writes it, reads back the same.
  EXPECT_EQ(issue::contents_tables(parse(issue::contents_text(own))), tables);
  EXPECT_NE(tables.find("const uint8_t section_sizes[8] = {4, 12, 11, 3, 8, 5, 14, 7};\n"), std::string::npos);
}

// dump_issue --tree of the build's issue folder writes the table of contents the tools were built
// with, so the tree builds the same viewer again.
TEST(IssueContents, DumpedTreesHoldTheTableOfContents) {
  test::TempDir dir;
  test::Run run = test::dump({"--tree", BROLIK_ISSUE_DIR, (dir / "tree").string()});
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<issue::Problem> problems;
  issue::Contents dumped = issue::read_contents(dir / "tree/contents.txt", problems);
  ASSERT_TRUE(problems.empty()) << issue::describe(problems.front());
  EXPECT_EQ(issue::contents_tables(dumped), issue::contents_tables(issue::compiled_contents()));
}

// A new issue at every limit: a first section of one article, a full section of 16, a section
// name of 17 cells, a title and author of 46, a title line of 80 cells and its tildes, an author
// only an article names.
const std::string full_issue =
    "# Numer próbny\n"
    "title \"  ~Brolik #8~ - ~Luty~ 2000" +
    std::string(80 - 23 - 1, '.') +
    "~!~\"\n"
    "\n"
    "authors\n"
    "  Żaba\n"
    "  Łoś\n"
    "\n"
    "section ŻÓŁTE STRONY 123:\n"
    "  Wstęp | Łoś\n"
    "section PEŁNA:\n" +
    [] {
      std::string s;
      for (int k = 0; k < 16; ++k) s += "  Artykuł " + std::to_string(k + 1) + (k % 2 ? " | Żaba\n" : "\n");
      return s;
    }() +
    "section C:\n  " + std::string(46 - 2 - 5, 't') +
    " | Jeż\n"
    "section D:\n  d | Żaba\n"
    "section E:\n  e\n"
    "section F:\n  f\n"
    "section G:\n  g\n"
    "section H:\n  h | Łoś\n";

Tree tree_of(const std::string& contents) {
  std::vector<issue::Problem> problems;
  issue::Contents c = issue::parse_contents(contents, "contents.txt", problems);
  Tree t;
  t.files["contents.txt"] = contents;
  int g = 0;
  for (std::size_t s = 0; s < c.sections.size(); ++s)
    for (std::size_t k = 0; k < c.sections[s].articles.size(); ++k, ++g)
      t.files[Tree::article(static_cast<int>(s), static_cast<int>(k))] =
          "Opis " + std::to_string(g) + "\n\n\n---\nTekst " + std::to_string(g) + "\n";
  t.files["authors.txt"] = test::lines(300, "autor");
  t.files["help.txt"] = "Pomoc\n";
  return t;
}

TEST(IssueContents, ANewIssueAtEveryLimit) {
  issue::Contents c = parse(full_issue);
  ASSERT_EQ(c.sections.size(), 8u);
  EXPECT_EQ(c.authors, (std::vector<std::string>{"", "Żaba", "Łoś", "Jeż"}));
  const std::string tables = issue::contents_tables(c);
  EXPECT_NE(tables.find("const uint8_t section_sizes[8] = {1, 16, 1, 1, 1, 1, 1, 1};\n"), std::string::npos);
  EXPECT_NE(tables.find("const char* const article_titles[23] = {\n    // ŻÓŁTE STRONY 123:\n    \" Wstęp \"_cp,\n"),
            std::string::npos)
      << tables;
  EXPECT_NE(tables.find("const uint8_t article_authors[23] = {\n    2,\n    0, 1, 0, 1,"), std::string::npos) << tables;
  EXPECT_NE(tables.find("const char* const author_names[4] = {\n    \"\"_cp,\n    \" Żaba \"_cp,\n    \" Łoś \"_cp,\n"
                        "    \" Jeż \"_cp,\n};"),
            std::string::npos)
      << tables;

  // Packed, the first section's one article is followed by empty chunks up to the descriptions.
  test::TempDir dir;
  tree_of(full_issue).write(dir / "src");
  test::Run run = test::pack(dir / "src", dir / "out");
  ASSERT_EQ(run.status, 0) << run.err;
  // Packed by tools built for issue 7, whose viewer shows issue 7's menu over these texts.
  EXPECT_EQ(run.err, "pack_issue: note: " + (dir / "src/contents.txt").generic_string() +
                         " is not the table of contents the viewer has compiled in; its menu shows the new one "
                         "only when built from these sources (cmake -DBROLIK_ISSUE=" +
                         (dir / "src").string() + ")\n");
  issue::IssueFile brl1 = issue::parse_issue_file(test::read_file(dir / "out/brl1.dat"));
  ASSERT_EQ(brl1.chunks.size(), 7u);
  EXPECT_EQ(brl1.chunks[0].lines, issue::Lines{"Tekst 0"});
  for (int k = 1; k < 4; ++k) EXPECT_EQ(brl1.chunks[k].line_count, 0) << k;
  ASSERT_EQ(brl1.chunks[4].lines.size(), 3u * 23);
  EXPECT_EQ(brl1.chunks[4].lines[3 * 22], "Opis 22");
  EXPECT_EQ(brl1.chunks[5].lines.size(), 300u);
  EXPECT_EQ(brl1.chunks[6].lines, issue::Lines{"Pomoc"});
  EXPECT_EQ(issue::parse_issue_file(test::read_file(dir / "out/brl2.dat")).chunks.size(), 16u);
  EXPECT_TRUE(issue_file_problems(dir / "out").empty());
}

// The number and date lines name the issue (its web pages, its package); without them it is
// issue 7's. Each wrong one is told with its line, and the source form keeps them.
TEST(IssueContents, NumberAndDateNameTheIssue) {
  const issue::Contents plain = parse(full_issue);
  EXPECT_EQ(plain.number, "7");
  EXPECT_EQ(plain.date, "2000-01");
  EXPECT_EQ(issue::contents_text(plain).find("\nnumber"), std::string::npos);

  const std::string title_line = full_issue.substr(0, full_issue.find('\n', full_issue.find("title")) + 1);
  const auto with = [&](const std::string& lines) { return title_line + lines + full_issue.substr(title_line.size()); };
  const issue::Contents eighth = parse(with("number 8\ndate 2000-02\n"));
  EXPECT_EQ(eighth.number, "8");
  EXPECT_EQ(eighth.date, "2000-02");
  const issue::Contents again = parse(issue::contents_text(eighth));
  EXPECT_EQ(again.number, "8");
  EXPECT_EQ(again.date, "2000-02");
  EXPECT_EQ(parse(with("number 123\ndate 1999-12\n")).number, "123");

  const std::string number_rule = "the issue's number is a whole number from 1 to 999 (number 8)";
  const std::string date_rule = "the date is the year and month the issue came out (date 2000-02)";
  const struct {
    std::string lines;
    std::string problem;  // on line 3, the one after the title
  } wrong[] = {
      {"number 0\n", number_rule},
      {"number 08\n", number_rule},
      {"number 1000\n", number_rule},
      {"number ósmy\n", number_rule},
      {"number\n", number_rule},
      {"date 2000-13\n", date_rule},
      {"date 2000-00\n", date_rule},
      {"date 2000-2\n", date_rule},
      {"date luty 2000\n", date_rule},
      {"date 20000-01\n", date_rule},
      {"number 8\nnumber 9\n", "a second number line (the first is on line 3)"},
      {"date 2000-02\ndate 2000-03\n", "a second date line (the first is on line 3)"},
  };
  for (const auto& w : wrong) {
    std::vector<issue::Problem> problems;
    issue::parse_contents(with(w.lines), "contents.txt", problems);
    ASSERT_EQ(problems.size(), 1u) << w.lines;
    const std::size_t line = w.problem.starts_with("a second") ? 4 : 3;
    EXPECT_EQ(issue::describe(problems[0]), "contents.txt:" + std::to_string(line) + ": " + w.problem) << w.lines;
  }
}

// Quotes and backslashes of the table of contents reach the generated source escaped, and no
// line of it ends in a backslash, which would join the next line to it (a comment would take the
// line after it in).
TEST(IssueContents, BackslashesAndQuotesAreWrittenEscaped) {
  struct Case {
    const char* what;
    std::string from, to;  // every `from` of the table of contents becomes `to`
    std::string literal;   // as the generated source must hold it
  };
  const Case cases[] = {
      {"a title", "  Wstęp | Łoś", "  C:\\BROLIK i \"cytat\" | Łoś", "\" C:\\\\BROLIK i \\\"cytat\\\" \"_cp,\n"},
      {"a title ending in a backslash", "  Wstęp | Łoś", "  Katalog C:\\ | Łoś", "\" Katalog C:\\\\ \"_cp,\n"},
      {"an author", "Łoś", "Ł\\oś", "\" Ł\\\\oś \"_cp,\n"},
      {"a section name ending in a backslash", "section C:", "section C:\\", "    \"C:\\\\\"_cp,\n"},
      {"the title line", "~Brolik #8~", "~Brolik\\#8~", "\"  ~Brolik\\\\#8~ - ~Luty~"},
  };
  for (const Case& c : cases) {
    std::string contents = full_issue;
    ASSERT_NE(contents.find(c.from), std::string::npos) << c.what;
    for (std::size_t at = contents.find(c.from); at != std::string::npos; at = contents.find(c.from, at + c.to.size()))
      contents.replace(at, c.from.size(), c.to);
    const std::string tables = issue::contents_tables(parse(contents));
    EXPECT_NE(tables.find(c.literal), std::string::npos) << c.what << ": no " << c.literal << " in\n" << tables;
    std::istringstream lines(tables);
    std::size_t number = 0;
    for (std::string line; std::getline(lines, line);) {
      ++number;
      EXPECT_FALSE(line.ends_with('\\')) << c.what << ": line " << number << " ends in a backslash: " << line;
    }
  }
}

struct Command {
  int status;
  std::string err;
};

Command make_contents(const fs::path& contents, const fs::path& out) {
  const fs::path err = out.string() + ".err";
  const std::string cmd = std::string(BROLIK_MAKE_CONTENTS) + " '" + contents.string() + "' '" + out.string() +
                          "' 2>'" + err.string() + "'";
  const int status = std::system(cmd.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, test::read_file(err)};
}

TEST(IssueContents, MakeContentsWritesTheTablesOrNothing) {
  test::TempDir dir;
  test::write_file(dir / "good.txt", full_issue);
  Command good = make_contents(dir / "good.txt", dir / "good.cpp");
  EXPECT_EQ(good.status, 0) << good.err;
  EXPECT_EQ(test::read_file(dir / "good.cpp"), issue::contents_tables(parse(full_issue)));

  std::string broken = full_issue;
  const std::string name = "section PEŁNA:";
  broken.replace(broken.find(name), name.size(), "section PEŁNA I JESZCZE WIĘCEJ:");
  test::write_file(dir / "bad.txt", broken);
  Command bad = make_contents(dir / "bad.txt", dir / "bad.cpp");
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.err, (dir / "bad.txt").generic_string() +
                         ":10: the section name takes 23 columns (the section box has 17: columns 5-21)\n"
                         "make_contents: 1 problem, no table of contents written\n");
  EXPECT_FALSE(fs::exists(dir / "bad.cpp"));
  EXPECT_FALSE(fs::exists(dir / "bad.cpp.part"));
}

std::string picture() {
  tools::GfxImage image;
  image.width = 4;
  image.height = 2;
  image.pixels = {0, 1, 1, 2, 2, 2, 2, 2};
  image.palette[3] = 63;
  const std::vector<std::uint8_t> bytes = tools::encode_gfx(image, tools::Packing::smaller);
  return std::string(bytes.begin(), bytes.end());
}

TEST(PackIssue, WritesTheFontPalettesAndPicturesBesideTheTexts) {
  test::TempDir dir;
  Tree t = Tree::valid();
  t.write(dir / "src");
  // Without a font of its own the issue gets the one installed beside the tools.
  ASSERT_EQ(test::pack(dir / "src", dir / "out").status, 0);
  EXPECT_EQ(test::read_file(dir / "out/brolik.fnt"), test::read_file(fs::path(BROLIK_ISSUE_DIR) / "brolik.fnt"));
  EXPECT_TRUE(issue_file_problems(dir / "out").empty());

  // Its own, and the palettes and pictures of the sources, go in as they are.
  std::string font(4096, '\0');
  for (std::size_t i = 0; i < font.size(); ++i) font[i] = static_cast<char>(i * 7);
  const std::string palette = "\x01\x3F\x00\x00\x00\x3F\x00"s;
  t.files["brolik.fnt"] = font;
  t.files["ZIMA.PAL"] = palette;
  t.files["okladka.gfx"] = picture();
  t.files["notatki.md"] = "nie do numeru";
  t.write(dir / "src");
  test::Run run = test::pack(dir / "src", dir / "out");
  ASSERT_EQ(run.status, 0) << run.err;
  // What the pictures and palettes are for is said: not the viewer, which shows none.
  EXPECT_EQ(run.err,
            "pack_issue: note: ZIMA.PAL, okladka.gfx packed for the screen kit's picture and palette readers (the "
            "kit demo, the authors' own programs); the viewer shows no picture\n");
  EXPECT_EQ(test::read_file(dir / "out/brolik.fnt"), font);
  EXPECT_EQ(test::read_file(dir / "out/ZIMA.PAL"), palette);
  EXPECT_EQ(test::read_file(dir / "out/okladka.gfx"), picture());
  EXPECT_FALSE(fs::exists(dir / "out/notatki.md"));
  EXPECT_FALSE(fs::exists(dir / "out/brolik.fnt.part"));
}

TEST(PackIssue, WithoutAFontAnywhereWritesNothing) {
  test::TempDir dir;
  Tree::valid().write(dir / "src");
  std::ostringstream err;
  const int status = issue::pack_issue_command({(dir / "src").string(), (dir / "out").string()}, err, {dir / "none"});
  EXPECT_EQ(status, 1);
  EXPECT_EQ(err.str(), (dir / "src/brolik.fnt").generic_string() +
                           ": missing, and no brolik.fnt is installed to take instead (looked in " +
                           (dir / "none").generic_string() +
                           "): put the issue's font in the sources\n"
                           "pack_issue: 1 problem, no issue file written\n");
  EXPECT_FALSE(fs::exists(dir / "out"));
}

}  // namespace
