/*
 * Packs small source folders into issue data files and checks the result, or checks that a bad
 * source is refused with the right words. The tests start from a valid tree held in memory, change
 * entries of its file map, write it to a temporary folder and call test::pack, whose Run carries
 * the exit status and the error text. Accepted trees are judged by reading the data files back
 * through parse_issue_file, refused ones by their messages and by the output folder not being
 * created. The status is 0 for a packed issue, 1 for a problem with the sources or the output
 * folder and 2 for a wrong command line. Some tests use Linux pipes, links and the immutable file
 * flag.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <iostream>
#include <map>

#include "formats/gfx_format.h"
#include "formats/issue_file.h"
#include "tests/tools/issue_fixture.h"
#include "tools/issue_lines.h"
#include "tools/issue_sources.h"

namespace {

using namespace std::string_literals;
using test::Tree;
namespace fs = std::filesystem;

// Follows one article, the descriptions, the authors and the help page to their chunks. Article 1
// of section 0 is chunk 1 of brl1.dat, while its description goes to the shared chunk 4. The bytes
// of chunk 1 are also compared with a literal, so a mistake that the packer and the parser had in
// common would still show.
TEST(PackIssue, PutsEachTextInItsChunk) {
  test::TempDir dir;
  Tree t = Tree::valid();
  // The text has an empty line and spaces at both ends, which must come through unchanged. Its
  // size is 10 + 1 bytes for the first line, 1 for the empty one and 15 + 1 for the last, 28 in
  // all or 0x1C. The header therefore reads 1C 00 for the size and 03 00 for the three lines, low
  // byte first.
  t.files[Tree::article(0, 1)] = "Zażółć\n\nostatni\n---\nGęślą jaźń\n\n  dwie spacje  \n";
  // An empty file is allowed for the help page and still gets its chunk, with 0 lines and 0 bytes,
  // so the chunk count of brl1.dat stays at seven.
  t.files["help.txt"] = "";
  t.write(dir / "src");
  test::Run run = test::pack(dir / "src", dir / "out");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");

  issue::IssueFile brl1 = issue::parse_issue_file(test::read_file(dir / "out/brl1.dat"));
  EXPECT_TRUE(brl1.damage.empty());
  // Seven is four articles, then the descriptions (4), the authors (5) and the help page (6). An
  // ASSERT is used because the lines below index into the chunks, and a short vector would be read
  // out of bounds.
  ASSERT_EQ(brl1.chunks.size(), 7u);
  // The article's lines in code page 852, each ended by a NUL, after the header.
  EXPECT_EQ(test::read_file(dir / "out/brl1.dat").substr(brl1.chunks[1].offset, 4 + 28),
            "\x1C\x00\x03\x00G\xA9\x98l\xA5 ja\xAB\xE4\0\0  dwie spacje  \0"s);
  // Chunk 4: three description lines per article, in global order.
  const issue::Lines& descriptions = brl1.chunks[4].lines;
  ASSERT_EQ(descriptions.size(), 192u);
  // Six letters of UTF-8 source become six bytes, one for each letter in code page 852.
  EXPECT_EQ(descriptions[3], "Za\xBE\xA2\x88\x86");
  EXPECT_EQ(descriptions[4], "");
  EXPECT_EQ(descriptions[5], "ostatni");
  EXPECT_EQ(descriptions[3 * 63], "Opis 63");
  EXPECT_EQ(descriptions[3 * 63 + 1], "drugi wiersz");
  EXPECT_EQ(brl1.chunks[5].lines.size(), 300u);
  EXPECT_EQ(brl1.chunks[5].lines[299], "autor 299");
  EXPECT_EQ(brl1.chunks[6].line_count, 0);
  EXPECT_EQ(brl1.chunks[6].text_size, 0);

  // Section 6 (brl7.dat) holds articles 43-56, one chunk each.
  issue::IssueFile brl7 = issue::parse_issue_file(test::read_file(dir / "out/brl7.dat"));
  // The file of a later section has article chunks only, so the count equals the section's 14
  // articles, and global article 43 is back at chunk 0.
  ASSERT_EQ(brl7.chunks.size(), 14u);
  EXPECT_EQ(brl7.chunks[0].lines, issue::Lines{"Tekst 43"});
  EXPECT_EQ(brl7.chunks[13].lines, issue::Lines{"Tekst 56"});
}

// Shows that position in a section comes from sorting the file names. The first line of each chunk
// tells which file landed there.
TEST(PackIssue, TakesArticlesInTheOrderOfTheirNames) {
  test::TempDir dir;
  Tree t = Tree::valid();
  // Names, not slugs, decide: "02-b" comes before "02-c" and after "01-z"; other files are no article.
  for (int k = 0; k < 4; ++k) t.files.erase(Tree::article(0, k));
  // The four names are put in out of order, and two share the number 02, so the sort has to go on
  // to the letter after it. The section still has exactly four .txt files. If notatki.md were
  // counted as well, the pack would fail with one article too many.
  t.files["s1/02-c.txt"] = "\n\n\n---\ntrzeci\n";
  t.files["s1/01-z.txt"] = "\n\n\n---\npierwszy\n";
  t.files["s1/02-b.txt"] = "\n\n\n---\ndrugi\n";
  t.files["s1/10.txt"] = "\n\n\n---\nczwarty\n";
  t.files["s1/notatki.md"] = "nie artykuł";
  t.write(dir / "src");
  ASSERT_EQ(test::pack(dir / "src", dir / "out").status, 0);
  issue::IssueFile brl1 = issue::parse_issue_file(test::read_file(dir / "out/brl1.dat"));
  ASSERT_EQ(brl1.chunks.size(), 7u);
  EXPECT_EQ(brl1.chunks[0].lines[0], "pierwszy");
  EXPECT_EQ(brl1.chunks[1].lines[0], "drugi");
  EXPECT_EQ(brl1.chunks[2].lines[0], "trzeci");
  EXPECT_EQ(brl1.chunks[3].lines[0], "czwarty");
}

// The counterpart of the rejection cases below: each text sits exactly on its limit, so a check
// that is off by one refuses this tree. When a limit changes, both this test and the matching case
// below have to follow.
TEST(PackIssue, AcceptsEveryLimitExactly) {
  test::TempDir dir;
  Tree t = Tree::valid();
  // 56 is the widest description line and 76 the widest article line. The rejection cases use 57
  // and 77.
  std::string d56(56, 'd'), a76(76, 'a');
  t.files[Tree::article(1, 0)] = d56 + "\n" + d56 + "\n" + d56 + "\n---\n" + a76 + "\n";
  // 851 lines of 76 characters and one of 7: exactly 65535 bytes of text with the NULs.
  t.files[Tree::article(6, 0)] = "\n\n\n---\n" + test::lines(851, a76) + std::string(7, 'b') + "\n";
  // Both dimensions of the help page are at their maximum, 20 lines of 72 characters. The authors'
  // text has the fewest lines allowed, 300, each at the full width of 79.
  t.files["help.txt"] = test::lines(20, std::string(72, 'h'));
  t.files["authors.txt"] = test::lines(300, std::string(79, 'w'));
  // Every character of the code page, the graphic symbols included, with room to spare.
  t.files[Tree::article(7, 0)] = "\n\n\n---\n☺☻♥ ◙♪ ⌂ ąß \u00A0\n";
  t.write(dir / "src");
  test::Run run = test::pack(dir / "src", dir / "out");
  EXPECT_EQ(run.status, 0) << run.err;
  issue::IssueFile brl7 = issue::parse_issue_file(test::read_file(dir / "out/brl7.dat"));
  EXPECT_EQ(brl7.chunks[0].text_size, 65535);
  issue::IssueFile brl8 = issue::parse_issue_file(test::read_file(dir / "out/brl8.dat"));
  // The symbols turn into byte values that are control codes elsewhere: ◙ becomes 0A and ♪ becomes
  // 0D. They must stay ordinary characters inside the line, which works because a NUL, not a line
  // feed, ends a line in a chunk. The no-break space becomes FF.
  EXPECT_EQ(brl8.chunks[0].lines[0], "\x01\x02\x03 \x0A\x0D \x7F \xA5\xE1 \xFF");
}

// Calls the command itself with one argument where it wants two folders. Status 2 keeps a wrong
// call apart from status 1, which means that the sources or the output folder were at fault.
TEST(PackIssue, FailsWithAMessageForAWrongCommandLine) {
  std::ostringstream err;
  EXPECT_EQ(issue::pack_issue_command({"only-one"}, err), 2);
  EXPECT_NE(err.str().find("usage: pack_issue"), std::string::npos);
}

// One rejection case: a valid tree, the change that spoils it and the complete list of messages
// expected. A case must list every message its change causes, as the test also counts them.
struct Broken {
  const char* name;
  std::function<void(Tree&)> change;
  std::vector<std::string> messages;  // each a whole line of what pack_issue tells, the folder left out
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it the
// struct would be shown as raw bytes in the test listing and in failures.
void PrintTo(const Broken& b, std::ostream* os) { *os << b.name; }

class PackIssueRejects : public ::testing::TestWithParam<Broken> {};

// Runs one Broken case. Two checks work together: each expected message must be there as a whole
// line, and the number of messages must match, so an extra or repeated complaint fails the case
// too. The order of the messages is not checked.
TEST_P(PackIssueRejects, NamingFileLineAndLimit) {
  const Broken& b = GetParam();
  test::TempDir dir;
  Tree t = Tree::valid();
  b.change(t);
  t.write(dir / "src");
  test::Run run = test::pack(dir / "src", dir / "out");
  EXPECT_EQ(run.status, 1);
  // Messages begin with the source folder in generic form, with forward slashes. The cases leave
  // it out because the temporary folder differs from run to run.
  const std::string prefix = (dir / "src").generic_string() + "/";
  for (const std::string& m : b.messages)
    EXPECT_NE(run.err.find(prefix + m + "\n"), std::string::npos) << "wanted: " << m << "\ngot:\n" << run.err;
  // Counts how often the folder prefix turns up, which is once for each message. The closing line
  // that starts with "pack_issue:" has no such prefix and is not counted. Searching on from at + 1
  // moves past the match just found, otherwise the loop would never end.
  std::size_t told = 0;
  for (std::size_t at = run.err.find(prefix); at != std::string::npos; at = run.err.find(prefix, at + 1)) ++told;
  EXPECT_EQ(told, b.messages.size()) << run.err;
  // Nothing is written when anything is wrong.
  EXPECT_FALSE(fs::exists(dir / "out"));
}

// One character over the article limit of 76. Being at namespace scope, it can be used in the
// lambdas below without a capture.
const std::string a77(77, 'a');

// A Gfx file of one small image, raw.
std::string gfx_of_one_image() {
  tools::GfxImage image;
  // Width times height must match the number of pixels: 3 * 2 = 6 values.
  image.width = 3;
  image.height = 2;
  image.pixels = {0, 1, 2, 3, 4, 5};
  const std::vector<std::uint8_t> bytes = tools::encode_gfx(image, tools::Packing::raw);
  return std::string(bytes.begin(), bytes.end());
}

// Changes the table of contents of the tree: the first `from` becomes `to`.
void edit_contents(Tree& tree, const std::string& from, const std::string& to) {
  // The reference goes straight into the tree, so the replacement below changes what will be
  // written to disk.
  std::string& text = tree.files["contents.txt"];
  const std::size_t at = text.find(from);
  // Throws when the wording is not found. Otherwise a later edit of the fixture's contents would
  // leave the tree valid, and the case would fail with a puzzling missing message instead of
  // naming the stale text.
  if (at == std::string::npos) throw std::logic_error("contents.txt has no " + from);
  text.replace(at, from.size(), to);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, PackIssueRejects,
    ::testing::Values(
        Broken{"ArticleLineTooWide",
               [](Tree& tree) { tree.files[Tree::article(2, 1)] = "\n\n\n---\nkrótki\n" + a77 + "\n"; },
               {"s3/02-a.txt:6: 77 characters (article lines hold at most 76)"}},
        Broken{"DescriptionLineTooWide",
               [](Tree& tree) { tree.files[Tree::article(0, 0)] = "\n" + std::string(57, 'd') + "\n\n---\n"; },
               {"s1/01-a.txt:2: 57 characters (description lines hold at most 56)"}},
        Broken{"HelpLineTooWide",
               [](Tree& tree) { tree.files["help.txt"] = "Pomoc\n" + std::string(73, 'h') + "\n"; },
               {"help.txt:2: 73 characters (help lines hold at most 72)"}},
        Broken{"AuthorsLineTooWide",
               [](Tree& tree) { tree.files["authors.txt"] = test::lines(299, "a") + std::string(80, 'w') + "\n"; },
               {"authors.txt:300: 80 characters (authors' lines hold at most 79)"}},
        // A line over the limit that is wrong in other ways too: each of its problems is told.
        Broken{"AuthorsLineTooWideAndWrongOtherwise",
               [](Tree& tree) {
                 // Length is counted in characters: 1 + 79 + 1 = 81, although the euro sign takes
                 // three bytes and the degree sign two. The two signs therefore stand at columns 1
                 // and 81, and the width is told in addition to them.
                 tree.files["authors.txt"] = test::lines(299, "a") + "€" + std::string(79, 'w') + "°\n";
               },
               {"authors.txt:300: '€' (U+20AC) at column 1 is not in code page 852",
                "authors.txt:300: '°' (U+00B0) at column 81 shows as the name picture piece in brolik.fnt",
                "authors.txt:300: 81 characters (authors' lines hold at most 79)"}},
        Broken{"WideLettersCountAsOne",
               [](Tree& tree) { tree.files[Tree::article(3, 2)] = "\n\n\n---\nż" + std::string(76, 'z') + "\n"; },
               {"s4/03-a.txt:5: 77 characters (article lines hold at most 76)"}},
        Broken{"HelpTooLong",
               [](Tree& tree) { tree.files["help.txt"] = test::lines(21, "h"); },
               {"help.txt:21: 21 lines (the help page holds at most 20)"}},
        Broken{"AuthorsTooShort",
               [](Tree& tree) { tree.files["authors.txt"] = test::lines(299, "a"); },
               {"authors.txt:300: the file ends after 299 lines (the authors' pages show lines 1-300, so at "
                "least 300)"}},
        Broken{"TooFewArticles",
               [](Tree& tree) { tree.files.erase(Tree::article(1, 11)); },
               {"s2: 11 article files (the table of contents has 12 articles in s2)"}},
        Broken{"TooManyArticles",
               [](Tree& tree) { tree.files["s8/99-nadmiar.txt"] = "\n\n\n---\n"; },
               {"s8/99-nadmiar.txt: one article too many (the table of contents has 7 articles in s8)"}},
        Broken{"MissingSection",
               [](Tree& tree) {
                 // All three articles of the section go, so nothing is left under s4 and the
                 // folder itself is reported as missing, not as holding 0 files.
                 for (int k = 0; k < 3; ++k) tree.files.erase(Tree::article(3, k));
               },
               {"s4: missing (the table of contents has 3 articles in s4)"}},
        Broken{"MissingAuthors",
               [](Tree& tree) { tree.files.erase("authors.txt"); },
               {"authors.txt: missing (the authors' pages need at least 300 lines)"}},
        Broken{"MissingHelp",
               [](Tree& tree) { tree.files.erase("help.txt"); },
               {"help.txt: missing (the help page, at most 20 lines)"}},
        Broken{"NotInCodePage",
               [](Tree& tree) { tree.files[Tree::article(0, 2)] = "\n\n\n---\nok\ncena 5 €\n"; },
               {"s1/03-a.txt:6: '€' (U+20AC) at column 8 is not in code page 852"}},
        Broken{"DrawnOverByTheIssueFont",
               [](Tree& tree) { tree.files[Tree::article(1, 0)] = "\n\n\n---\n-5 °C, café\n"; },
               {"s2/01-a.txt:5: '°' (U+00B0) at column 4 shows as the name picture piece in brolik.fnt",
                "s2/01-a.txt:5: 'é' (U+00E9) at column 11 shows as the background pattern in brolik.fnt"}},
        Broken{"TypographicQuotes",
               [](Tree& tree) { tree.files["help.txt"] = "„Pomoc”\n"; },
               {"help.txt:1: '„' (U+201E) at column 1 is not in code page 852",
                "help.txt:1: '”' (U+201D) at column 7 is not in code page 852"}},
        Broken{"Tab",
               [](Tree& tree) { tree.files[Tree::article(4, 0)] = "a\tb\n\n\n---\n"; },
               {"s5/01-a.txt:1: control character U+0009 at column 2 (a line is shown byte by byte, so it "
                "holds printable characters only)"}},
        Broken{"CarriageReturns",
               [](Tree& tree) { tree.files[Tree::article(5, 4)] = "a\r\nb\r\nc\r\n---\r\ntekst\r\n"; },
               {"s6/05-a.txt:1: ends in a carriage return (the sources have LF line ends); so do 4 more "
                "lines"}},
        Broken{"NotUtf8",
               [](Tree& tree) { tree.files[Tree::article(4, 2)] = "\n\n\n---\nok\nLatin 2: \xB1\xE6\n\xB6wiat\n"; },
               {"s5/03-a.txt:6: not UTF-8 (the sources are UTF-8 text); so does 1 more line"}},
        Broken{"OverlongUtf8",
               [](Tree& tree) { tree.files["help.txt"] = "\xC0\xAF\n"; },
               {"help.txt:1: not UTF-8 (the sources are UTF-8 text)"}},
        // A UTF-16 surrogate (U+D800, U+DFFF) written as UTF-8 is no UTF-8 character.
        Broken{"SurrogateInUtf8",
               [](Tree& tree) { tree.files["help.txt"] = "ok\n\xED\xA0\x80\nok\n\xED\xBF\xBF\n"; },
               {"help.txt:2: not UTF-8 (the sources are UTF-8 text); so does 1 more line"}},
        Broken{"CutUtf8",
               [](Tree& tree) { tree.files["help.txt"] = "ok\nkoniec \xC5"; },
               {"help.txt:2: not UTF-8 (the sources are UTF-8 text)"}},
        Broken{"NoSeparator",
               [](Tree& tree) { tree.files[Tree::article(6, 3)] = "a\nb\nc\ntekst\n"; },
               {"s7/04-a.txt:4: no --- after the 3 description lines (an article file starts with 3 "
                "description lines, then ---, then the article)"}},
        Broken{"EmptyArticleFile",
               [](Tree& tree) { tree.files[Tree::article(6, 4)] = ""; },
               {"s7/05-a.txt:1: no --- after the 3 description lines (an article file starts with 3 "
                "description lines, then ---, then the article)"}},
        Broken{"TwoDescriptionLines",
               [](Tree& tree) { tree.files[Tree::article(7, 6)] = "a\nb\n---\ntekst\n"; },
               {"s8/07-a.txt:3: --- after 2 description lines (an article file starts with exactly 3, "
                "then ---)"}},
        // Counts of one are said in the singular.
        Broken{"OneDescriptionLine",
               [](Tree& tree) { tree.files[Tree::article(7, 6)] = "a\n---\ntekst\n"; },
               {"s8/07-a.txt:2: --- after 1 description line (an article file starts with exactly 3, then ---)"}},
        Broken{"OneArticleTooManyForASectionOfOne",
               [](Tree& tree) {
                 // Two of the section's three entries are removed from the table of contents but
                 // only one file, so two files stand against one entry and the second, 02-a.txt,
                 // is the one too many.
                 edit_contents(tree,
                               "  Pamięć na gry, czyli 600 KB | Śrubokręt\n  Polskie litery na ekranie | Śrubokręt\n",
                               "");
                 tree.files.erase(Tree::article(3, 2));
               },
               {"s4/02-a.txt: one article too many (the table of contents has 1 article in s4)"}},
        Broken{"AuthorsOfOneLine",
               [](Tree& tree) { tree.files["authors.txt"] = "jeden\n"; },
               {"authors.txt:2: the file ends after 1 line (the authors' pages show lines 1-300, so at least 300)"}},
        Broken{"ArticleTooBig",
               [](Tree& tree) {
                 tree.files[Tree::article(6, 0)] = "\n\n\n---\n" + test::lines(900, std::string(76, 'a'));
               },
               {"s7/01-a.txt:856: the text reaches 65604 bytes with this line (a chunk holds at most 65535)"}},
        Broken{"AuthorsTooManyLines",
               [](Tree& tree) { tree.files["authors.txt"] = test::lines(65536, ""); },
               {"authors.txt:65536: the text reaches 65536 bytes with this line (a chunk holds at most 65535)",
                "authors.txt:65536: line 65536 of the text (a chunk holds at most 65535 lines)"}},
        // The table of contents (contents.txt): what the menu has room for and what it asks of the
        // issue files.
        Broken{"ContentsMissing",
               [](Tree& tree) { tree.files.erase("contents.txt"); },
               {"contents.txt: missing (the table of contents: the title line, the eight sections, each "
                "article's title and author)"}},
        Broken{"NoTitleLine",
               [](Tree& tree) { edit_contents(tree, "title \"", "# title \""); },
               {"contents.txt: no title line (title \"...\": the title line of row 0)"}},
        Broken{"TitleLineNotQuoted",
               [](Tree& tree) { edit_contents(tree, "title \"  ~Brolik", "title   ~Brolik"); },
               {"contents.txt:5: the title line is not between quotes (title \"  ~Brolik #8~ ... \")"}},
        Broken{"TitleLineTooWide",
               [](Tree& tree) { edit_contents(tree, "~2000~ \"", "~2000~  \""); },
               {"contents.txt:5: the title line takes 81 columns (row 0 has 80; tildes take none)"}},
        Broken{"NinthSection",
               [](Tree& tree) { tree.files["contents.txt"] += "\nsection DODATEK:\n  Nowy | Kudłaty\n"; },
               {"contents.txt:104: a ninth section (the menu shows eight)"}},
        Broken{"SevenSections",
               [](Tree& tree) {
                 std::string& text = tree.files["contents.txt"];
                 text.erase(text.find("\nsection OGŁOSZENIA:"));
               },
               // The author of the last two articles now has none.
               {"contents.txt:79: 7 sections (the menu shows eight: add section lines)",
                "contents.txt:15: 'Listonosz' is listed but no article names it (a misspelt name in an article?)"}},
        Broken{"SectionNameTooWide",
               [](Tree& tree) { edit_contents(tree, "section ARTKI 1:", "section ARTYKUŁY PIERWSZEJ"); },
               {"contents.txt:30: the section name takes 18 columns (the section box has 17: columns 5-21)"}},
        Broken{"SectionWithoutArticles",
               [](Tree& tree) {
                 edit_contents(tree,
                               "  Karta dźwiękowa milczy? | Mrówa\n  Pamięć na gry, czyli 600 KB | Śrubokręt\n"
                               "  Polskie litery na ekranie | Śrubokręt\n",
                               "");
                 // The files go together with their entries, so that the empty section is the only
                 // problem. Files left behind would be one article too many.
                 for (int k = 0; k < 3; ++k) tree.files.erase(Tree::article(3, k));
               },
               {"contents.txt:57: a section without articles (every section has at least one: the menu selects "
                "one and the reader opens it)"}},
        Broken{"SeventeenArticles",
               [](Tree& tree) {
                 edit_contents(tree, "  Dozorca gwiazd | Zefirek\n",
                               "  Dozorca gwiazd | Zefirek\n  Jeden | Zefirek\n  Dwa | Zefirek\n  Trzy | Zefirek\n");
                 // Files for the three new entries, at indexes 14 to 16, keep the folder in step
                 // with the table of contents. Without them the count of files would be told as a
                 // second problem.
                 for (int k = 14; k < 17; ++k) tree.files[Tree::article(6, k)] = "\n\n\n---\n";
               },
               {"contents.txt:96: a seventeenth article in section 7 (the list box of 16 ends at row 18, above "
                "the description box)"}},
        Broken{"FifthArticleOfTheFirstSection",
               [](Tree& tree) {
                 edit_contents(tree, "  Kulisy numeru siódmego | Kudłaty\n",
                               "  Kulisy numeru siódmego | Kudłaty\n  Piąty | Kudłaty\n");
                 // The fifth article gets its file as well, so only the limit of the first section
                 // is broken and not the match between entries and files.
                 tree.files[Tree::article(0, 4)] = "\n\n\n---\n";
               },
               {"contents.txt:29: a fifth article in the first section (brl1.dat chunks 4, 5 and 6 hold the "
                "descriptions, the authors' pages and the help page, so the first section has at most 4)"}},
        Broken{"TitleAndAuthorTooWide",
               [](Tree& tree) {
                 // The new title has 36 characters and the author 7, and with the four spaces that
                 // the menu puts around them they take 47 columns, one more than columns 30 to 75
                 // offer.
                 edit_contents(tree, "  Na dzień dobry | Kudłaty", "  Na dzień dobry, czyli wstęp numeru 7 | Kudłaty");
               },
               {"contents.txt:25: the title and its author take 47 columns with their spaces (the menu has 46: "
                "columns 30-75)"}},
        Broken{"ArticleWithoutTitle",
               [](Tree& tree) { edit_contents(tree, "  Na dzień dobry | Kudłaty", "  | Kudłaty"); },
               {"contents.txt:25: an article without a title (TITLE | AUTHOR)"}},
        Broken{"TitleNotInCodePage",
               [](Tree& tree) { edit_contents(tree, "  Na dzień dobry |", "  Na dzień dobry € |"); },
               {"contents.txt:25: '€' (U+20AC) at column 18 is not in code page 852"}},
        Broken{"AuthorDrawnOverByTheIssueFont",
               [](Tree& tree) { edit_contents(tree, "  Szukamy ludzi!\n", "  Szukamy ludzi! | Kaszalot°\n"); },
               {"contents.txt:96: '°' (U+00B0) at column 28 shows as the name picture piece in brolik.fnt"}},
        Broken{"AuthorMisspeltInTheArticle",
               [](Tree& tree) { edit_contents(tree, "Piksel po pikselu | Muchomor", "Piksel po pikselu | Muhomor"); },
               {"contents.txt:22: 'Muchomor' is listed but no article names it (a misspelt name in an article?)"}},
        Broken{"AuthorListedTwice",
               [](Tree& tree) { edit_contents(tree, "  Muchomor\n", "  Muchomor\n  Kudłaty\n"); },
               {"contents.txt:23: 'Kudłaty' is listed twice (first on line 8)"}},
        Broken{"UnknownLine",
               [](Tree& tree) { edit_contents(tree, "authors\n", "autorzy\n"); },
               {"contents.txt:7: 'autorzy' is no line of a table of contents (title \"...\", authors or section "
                "NAME, each with its entries indented below)"}},
        // What is quoted of a line is shown, not done: a terminal's commands escaped, a long line cut.
        Broken{"TerminalCommandsInALine",
               [](Tree& tree) { edit_contents(tree, "authors\n", "\x1b]0;pwned\x07\x1b[2J\n"); },
               {"contents.txt:7: '\\x1b]0;pwned\\x07\\x1b[2J' is no line of a table of contents (title \"...\", "
                "authors or section NAME, each with its entries indented below)"}},
        Broken{"AVeryLongLine",
               [](Tree& tree) { edit_contents(tree, "authors\n", std::string(100000, 'x') + "\n"); },
               {"contents.txt:7: '" + std::string(60, 'x') +
                "…' (100000 bytes) is no line of a table of contents (title \"...\", authors or section NAME, each "
                "with its entries indented below)"}},
        Broken{"AControlCharacterOfUnicode",
               [](Tree& tree) { tree.files[Tree::article(4, 1)] = "\n\n\n---\nok \xc2\x9b" "2J\n"; },
               {"s5/02-a.txt:5: '\\u009b' (U+009B) at column 4 is not in code page 852"}},
        Broken{"TerminalCommandsInAFileName",
               [](Tree& tree) {
                 // The first article is replaced under a new name instead of being added, so the
                 // section keeps its number of files and the only problem is the line that is too
                 // wide.
                 tree.files.erase(Tree::article(0, 0));
                 // The overlong line is there to provoke a message that quotes the file name. The
                 // escape and bell characters of the name must come out as the visible text \x1b
                 // and \x07.
                 tree.files["s1/01-\x1b]0;x\x07.txt"] = "\n\n\n---\n" + a77 + "\n";
               },
               {"s1/01-\\x1b]0;x\\x07.txt:5: 77 characters (article lines hold at most 76)"}},
        Broken{"EntryOutsideABlock",
               [](Tree& tree) { tree.files["contents.txt"] = "  Luźny wpis\n" + tree.files["contents.txt"]; },
               {"contents.txt:1: an indented line outside authors and section (entries go under one of them)"}},
        Broken{"ContentsWithCarriageReturns",
               [](Tree& tree) { edit_contents(tree, "section HUMOR:\n", "section HUMOR:\r\n"); },
               {"contents.txt:72: ends in a carriage return (the sources have LF line ends)"}},
        // contents.txt is told as an article is: CR LF line ends once, a byte order mark by its name.
        Broken{"ContentsWithCarriageReturnsOnTwoLines",
               [](Tree& tree) {
                 edit_contents(tree, "section HUMOR:\n", "section HUMOR:\r\n");
                 edit_contents(tree, "section TWÓRCZOŚĆ:\n", "section TWÓRCZOŚĆ:\r\n");
               },
               {"contents.txt:72: ends in a carriage return (the sources have LF line ends); so does 1 more line"}},
        Broken{"ByteOrderMarkInTheContents",
               [](Tree& tree) { tree.files["contents.txt"] = "\xEF\xBB\xBF" + tree.files["contents.txt"]; },
               {"contents.txt:1: '\\ufeff' (U+FEFF) at column 1 is not in code page 852 (a byte order mark: the "
                "sources are UTF-8 without one)"}},
        Broken{"ByteOrderMarkInAnArticle",
               [](Tree& tree) { tree.files[Tree::article(0, 1)] = "\xEF\xBB\xBFOpis\n\n\n---\n"; },
               {"s1/02-a.txt:1: '\\ufeff' (U+FEFF) at column 1 is not in code page 852 (a byte order mark: the "
                "sources are UTF-8 without one)"}},
        Broken{"SectionNamedTwice",
               [](Tree& tree) { edit_contents(tree, "section HUMOR:\n", "section RECENZJE:\n"); },
               {"contents.txt:72: a second section 'RECENZJE:' (the first is on line 62)"}},
        Broken{"ContentsCountsTheFolders",
               [](Tree& tree) { edit_contents(tree, "  Śrubka | Śrubokręt\n", ""); },
               {"s7/14-a.txt: one article too many (the table of contents has 13 articles in s7)"}},
        // The files beside the texts: the font and the sources' palettes and pictures.
        Broken{"FontOfAWrongSize",
               [](Tree& tree) { tree.files["brolik.fnt"] = std::string(4095, '\0'); },
               {"brolik.fnt: 4095 bytes (a font file is 256 glyphs of 16 bytes: 4096)"}},
        Broken{"FontLongerThanItsGlyphs",
               [](Tree& tree) { tree.files["brolik.fnt"] = std::string(4097, '\0'); },
               {"brolik.fnt: 4097 bytes (a font file is 256 glyphs of 16 bytes: 4096)"}},
        Broken{"PaletteCutShort",
               [](Tree& tree) { tree.files["ciemna.pal"] = "\x0F" + std::string(47, '\0'); },
               {"ciemna.pal: 48 bytes, but its first byte 15 makes 16 colours: 49 bytes"}},
        Broken{"PaletteTooBright",
               [](Tree& tree) { tree.files["jasna.pal"] = "\x00\x3F\x40\x00"s; },
               {"jasna.pal: byte 2 is 64 (the DAC's red, green and blue go from 0 to 63)"}},
        Broken{"PictureNotGfx",
               [](Tree& tree) { tree.files["okladka.gfx"] = "GIF89a"; },
               {"okladka.gfx: not a Gfx file: it does not begin with \"Gfx\" and a NUL"}},
        // The first image whole, the second cut: inside its record, or inside its size field.
        Broken{"SecondPictureCut",
               [](Tree& tree) {
                 const std::string one = gfx_of_one_image();
                 // The second copy goes without its first 8 bytes, the part that stands once at
                 // the start of the file, so its record follows the first image directly. The last
                 // 10 bytes are dropped to make the file end inside that record.
                 tree.files["okladka.gfx"] = one + one.substr(8, one.size() - 8 - 10);
               },
               {"okladka.gfx: the file ends inside image 2"}},
        Broken{"SecondPictureCutInItsSize",
               [](Tree& tree) { tree.files["okladka.gfx"] = gfx_of_one_image() + "\x20\x03"; },
               {"okladka.gfx: the file ends inside image 2"}},
        Broken{"EveryProblemIsTold",
               [](Tree& tree) {
                 // Problems in different lines and different files are gathered in one run: two in
                 // this article and one in the help page. Packing must not stop at the first.
                 tree.files[Tree::article(0, 0)] = "\n\n\n---\n" + a77 + "\n" + a77 + "\n";
                 tree.files["help.txt"] = "µ\n";
               },
               {"s1/01-a.txt:5: 77 characters (article lines hold at most 76)",
                "s1/01-a.txt:6: 77 characters (article lines hold at most 76)",
                "help.txt:1: 'µ' (U+00B5) at column 1 is not in code page 852"}}),
    [](const ::testing::TestParamInfo<Broken>& p) { return std::string(p.param.name); });

// A source that is no regular file is told in one line naming it, and nothing is written: a
// folder or a pipe with no writer (which used to block) in place of a file.
TEST(PackIssue, TellsASourceThatIsNoRegularFile) {
  // Opening a pipe for reading waits until somebody opens it for writing, and here nobody does.
  // SIGALRM ends the process by default, so a blocked run stops after 20 seconds, counted for all
  // the cases together.
  alarm(20);  // a read that blocks ends the run instead of hanging it
  struct Case {
    const char* name;
    bool pipe;
    std::string told;
  };
  const Case cases[] = {
      {"authors.txt", false, "authors.txt: cannot be read: a folder, not a file"},
      {"help.txt", true, "help.txt: cannot be read: not a regular file (a pipe, a device or a socket)"},
      {"s4/02-a.txt", true, "s4/02-a.txt: cannot be read: not a regular file (a pipe, a device or a socket)"},
      // A picture or a palette is named as a text is, not left out without a word.
      {"okladka.gfx", true, "okladka.gfx: cannot be read: not a regular file (a pipe, a device or a socket)"},
      {"ciemna.pal", false, "ciemna.pal: cannot be read: a folder, not a file"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    test::TempDir dir;
    Tree t = Tree::valid();
    // The regular file must be out of the tree before it is written, otherwise the pipe or the
    // folder could not be made under the same name. Its parent folder still exists thanks to the
    // other files, as with the rest of s4.
    t.files.erase(k.name);
    t.write(dir / "src");
    const fs::path at = dir / "src" / k.name;
    if (k.pipe)
      ASSERT_EQ(mkfifo(at.c_str(), 0600), 0);
    else
      fs::create_directory(at);
    test::Run run = test::pack(dir / "src", dir / "out");
    EXPECT_EQ(run.status, 1);
    // The whole error text is compared, not searched, so a second complaint about the same source
    // would fail. An article that cannot be read, for example, must not be told as missing too.
    EXPECT_EQ(run.err,
              (dir / "src").generic_string() + "/" + k.told + "\npack_issue: 1 problem, no issue file written\n");
    EXPECT_FALSE(fs::exists(dir / "out"));
  }
  // Cancels the alarm, as it would otherwise go off during a later test of the same process.
  alarm(0);
}

// The files in a folder, each name with its size and a hash of its bytes.
std::map<std::string, std::string> folder_files(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
    // Indexing the map creates the entry, so a folder is recorded by its name as well. A leftover
    // temporary file would therefore show up as an additional key when two snapshots are compared.
    std::string& seen = files[e.path().filename().string()];
    if (!e.is_regular_file()) {
      seen = "not a file";
      continue;
    }
    const std::string bytes = test::read_file(e.path());
    // std::hash is only certain to give equal results within one run of a program. That is enough
    // here, since both snapshots are taken in the same test and never stored.
    seen = std::to_string(bytes.size()) + " bytes, hash " + std::to_string(std::hash<std::string>{}(bytes));
  }
  return files;
}

// Sets or clears the immutable flag of a file (root only); false when the file system refuses.
bool set_immutable(const fs::path& path, bool on) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  // The present flags are read first so that only the immutable bit changes and the others are
  // written back as they were. If reading fails, the && below skips the write, which would
  // otherwise store flags made up from zero.
  bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
  done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  ::close(fd);
  return done;
}

// A folder that cannot take one of the new files keeps every file it had: the issue in it is never
// part old, part new.
TEST(PackIssue, ReplacesAllTheFilesOrNone) {
  struct Case {
    const char* name;
    const char* in_the_way;  // the file that cannot be replaced
    bool immutable;          // made immutable; else a folder in its place
    std::string told;        // after "OUT/NAME: "
  };
  // The obstacles stand at brl5.dat, brl3.dat and the font, not at brl1.dat. A pack that replaced
  // the files one after another by number would have changed brl1.dat by the time it met the
  // obstacle, and the comparison at the end would show it.
  const Case cases[] = {
      {"a folder in a data file's place", "brl5.dat", false,
       "cannot be replaced: a folder, not a file, is in its place"},
      {"a folder in the font's place", "brolik.fnt", false,
       "cannot be replaced: a folder, not a file, is in its place"},
      {"an immutable data file", "brl3.dat", true, "cannot be replaced: Operation not permitted"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    test::TempDir dir;
    Tree t = Tree::valid();
    t.write(dir / "old");
    // The first pack fills the output folder with a complete old issue, which the second one must
    // leave as it is.
    ASSERT_EQ(test::pack(dir / "old", dir / "out").status, 0);
    // Every text changed, so that every data file differs from the one in the folder.
    for (auto& [name, text] : t.files)
      if (name.size() > 3 && name[0] == 's' && name[2] == '/') text += "nowy wiersz\n";
    // 4096 bytes is the valid font size, 256 glyphs of 16 bytes, so the new sources pass their own
    // checks and the run gets as far as replacing files.
    t.files["brolik.fnt"] = std::string(4096, '\x55');
    t.write(dir / "new");
    const fs::path place = dir / "out" / k.in_the_way;
    if (k.immutable) {
      // Setting the flag needs root and a file system that supports it. Elsewhere the case is
      // skipped with a note and does not count as a failure.
      if (!set_immutable(place, true)) {
        std::cout << "skipped: the file system or the user cannot make a file immutable\n";
        continue;
      }
    } else {
      fs::remove(place);
      fs::create_directory(place);
    }
    // Taken after the obstacle is in place, so the snapshot holds the folder as "not a file" and
    // the later comparison is about the pack alone.
    const std::map<std::string, std::string> before = folder_files(dir / "out");

    test::Run run = test::pack(dir / "new", dir / "out");
    // The flag is cleared right after the run and before any check, because an immutable file
    // cannot be deleted and the temporary folder could not be removed.
    if (k.immutable) set_immutable(place, false);
    EXPECT_EQ(run.status, 1);
    const std::string out = (dir / "out").generic_string();
    EXPECT_EQ(run.err, out + "/" + k.in_the_way + ": " + k.told + "\npack_issue: no issue file written: " + out +
                           " keeps the files it had\n");
    EXPECT_EQ(folder_files(dir / "out"), before);  // no file replaced and no temporary left
  }
}

// The sources are packed into the issue, which is handed to readers: a link that leads out of
// the sources' folder is refused, so that no other file of the machine ends up in it. A link
// inside the folder is followed.
TEST(PackIssue, RefusesALinkOutOfTheSources) {
  struct Case {
    const char* name;  // made a link to the same kind of thing outside the sources
    std::string told;
  };
  const Case cases[] = {
      {"s2/03-a.txt",
       "s2/03-a.txt: cannot be read: a link out of the sources' folder (the issue is packed "
       "from its own files only)"},
      {"authors.txt",
       "authors.txt: cannot be read: a link out of the sources' folder (the issue is packed "
       "from its own files only)"},
      {"contents.txt",
       "contents.txt: cannot be read: a link out of the sources' folder (the issue is packed "
       "from its own files only)"},
      {"brolik.fnt",
       "brolik.fnt: cannot be read: a link out of the sources' folder (the issue is packed "
       "from its own files only)"},
      {"s5",
       "s5/01-a.txt: cannot be read: a link out of the sources' folder (the issue is packed from its "
       "own files only)"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    test::TempDir dir;
    Tree t = Tree::valid();
    // Puts a real font into the tree so that the brolik.fnt case has a file to move away and link
    // to.
    t.files["brolik.fnt"] = test::read_file(fs::path(BROLIK_ISSUE_DIR) / "brolik.fnt");
    t.write(dir / "src");
    // The file or folder is moved beside src and a link is left in its place. The target exists
    // and its contents are valid, so its location is the only reason to refuse it.
    fs::rename(dir / "src" / k.name, dir / "elsewhere");
    fs::create_symlink(dir / "elsewhere", dir / "src" / k.name);
    test::Run run = test::pack(dir / "src", dir / "out");
    EXPECT_EQ(run.status, 1);
    // The message is searched for in the output, not compared with all of it, so other lines may
    // stand beside it. For s5 the folder is the link, and the message names the first article
    // reached through it.
    EXPECT_NE(run.err.find((dir / "src").generic_string() + "/" + k.told + "\n"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(dir / "out"));
  }
  test::TempDir dir;
  Tree t = Tree::valid();
  t.write(dir / "src");
  fs::create_directory(dir / "src/shared");
  fs::rename(dir / "src" / Tree::article(1, 0), dir / "src/shared/01.txt");
  fs::create_symlink("../shared/01.txt", dir / "src" / Tree::article(1, 0));
  const test::Run inside = test::pack(dir / "src", dir / "out");
  EXPECT_EQ(inside.status, 0) << inside.err;
}

// A source larger than any the issue takes is refused by its size, before it is read.
TEST(PackIssue, RefusesASourceLargerThanAnyTheIssueTakes) {
  test::TempDir dir;
  Tree t = Tree::valid();
  // The article is over the limit by 8 bytes: 7 for the empty description lines and the separator,
  // 1 for the last line feed. The help page below is over by exactly one byte.
  t.files[Tree::article(1, 2)] = "\n\n\n---\n" + std::string(issue::source_file_limit, 'a') + "\n";
  // Had this file been read, it would be told for having far more than 20 lines, and the article
  // for its width. The exact comparison at the end shows that only the size is reported for
  // either.
  t.files["help.txt"] = std::string(issue::source_file_limit + 1, '\n');
  t.write(dir / "src");
  test::Run run = test::pack(dir / "src", dir / "out");
  EXPECT_EQ(run.status, 1);
  const std::string src = (dir / "src").generic_string() + "/";
  const std::string why =
      ": cannot be read: larger than 1048576 bytes (no source of an issue is: a chunk holds at most 65535 bytes of "
      "text)\n";
  EXPECT_EQ(run.err, src + Tree::article(1, 2) + why + src + "help.txt" + why +
                         "pack_issue: 2 problems, no issue file written\n");
}

// A source folder that does not exist gives one plain message and status 1, as other source
// problems do, and not the status 2 of a wrong command line.
TEST(PackIssue, RejectsAMissingSourceFolder) {
  test::TempDir dir;
  test::Run run = test::pack(dir / "nothing", dir / "out");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("nothing: not a folder"), std::string::npos) << run.err;
}

}  // namespace
