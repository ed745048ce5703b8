/*
 * Runs the issue dumper on small files built by hand and on whole packed issues, and checks its
 * exit status, output and messages. The tests of one file write chunk bytes straight into a
 * temporary folder, where a chunk is a four-byte header (text_size, then line_count, both low byte
 * first) and then its NUL-terminated lines. The --tree tests pack a source tree first, dump the
 * packed files into a new tree and look at what was written or told. Damage to a packed file stops
 * the tree from being written, while a mere loss of detail is told and the tree still appears.
 * Both kinds end with status 1.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <functional>

#include "formats/issue_file.h"
#include "tests/tools/issue_fixture.h"
#include "tools/issue_sources.h"

namespace {

using namespace std::string_literals;
using test::Tree;
namespace fs = std::filesystem;

// text_size counts the NUL after each line: 6+1, 0+1 and 5+1 bytes make the 14 in the first
// header. An empty line still prints as a blank one, and a chunk with no lines prints its header
// alone. The bytes are code page 852 and come out as UTF-8, the control codes 0x01 and 0x1A as the
// graphic symbols.
TEST(DumpIssue, PrintsEveryChunkUnderItsHeader) {
  test::TempDir dir;
  test::write_file(dir / "brl4.dat", issue::chunk_bytes({"Za\xBE\xA2\x88\x86", "", "\x01 \x1A ~"}) +
                                         issue::chunk_bytes({}) + issue::chunk_bytes({"koniec"}));
  test::Run run = test::dump({(dir / "brl4.dat").string()});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "== chunk 0: text_size 14, line_count 3 ==\n"
            "Zażółć\n\n☺ → ~\n"
            "== chunk 1: text_size 0, line_count 0 ==\n"
            "== chunk 2: text_size 7, line_count 1 ==\n"
            "koniec\n");
}

// With a chunk number the lines come out bare, without the "== chunk" header. Numbers start at 0,
// so "1" picks the second chunk.
TEST(DumpIssue, PrintsOneChunksLines) {
  test::TempDir dir;
  test::write_file(dir / "brl1.dat", issue::chunk_bytes({"a"}) + issue::chunk_bytes({"b\xA9", "c"}));
  test::Run run = test::dump({(dir / "brl1.dat").string(), "1"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "bę\nc\n");
}

struct DamagedDump {
  const char* name;
  std::string bytes;
  std::string chunk;              // empty: the whole file
  // Lines that are whole before the fault are still expected on standard output, so a damaged file
  // yields what can be read of it.
  std::string out;                // what is still printed
  std::vector<std::string> told;  // each told on its own line after "FILE: "
};

// GoogleTest finds this by the argument's type and prints the case's name in its messages, in
// place of a raw dump of the struct.
void PrintTo(const DamagedDump& d, std::ostream* os) { *os << d.name; }

class DumpIssueDamaged : public ::testing::TestWithParam<DamagedDump> {};

// Standard error is compared whole, so an extra message fails the test as surely as a missing one.
TEST_P(DumpIssueDamaged, SaysWhatIsWrongAndFails) {
  const DamagedDump& d = GetParam();
  test::TempDir dir;
  const std::string file = (dir / "brl2.dat").string();
  test::write_file(file, d.bytes);
  std::vector<std::string> args{file};
  // An empty chunk adds no argument at all; passing "" would be a different command line.
  if (!d.chunk.empty()) args.push_back(d.chunk);
  test::Run run = test::dump(args);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, d.out);
  std::string told;
  for (const std::string& t : d.told) told += file + ": " + t + "\n";
  EXPECT_EQ(run.err, told);
}

// A chunk {"a"} takes 4+2 bytes, so the next header starts at byte 6. The s suffix keeps NULs
// inside a literal, which a plain const char* would end at. Header and text are separate literals
// because a hex escape takes every hex digit after it: "\x00ab" would be one escape, not a zero
// and "ab". In TextShorterThanTextSize the header promises 9 bytes and 4 follow; "ab" has its NUL
// and is printed, the unfinished "c" is not.
INSTANTIATE_TEST_SUITE_P(
    Files, DumpIssueDamaged,
    ::testing::Values(DamagedDump{"HeaderCutShort",
                                  issue::chunk_bytes({"a"}) + "\x01"s,
                                  "",
                                  "== chunk 0: text_size 2, line_count 1 ==\na\n",
                                  {"damaged: chunk 1: header cut short, 1 of its 4 bytes at byte 6"}},
                      // Three bytes into the second header: one byte short of a whole header.
                      DamagedDump{"HeaderCutOneByteShort",
                                  issue::chunk_bytes({"a"}) + "\x01\x00\x01"s,
                                  "",
                                  "== chunk 0: text_size 2, line_count 1 ==\na\n",
                                  {"damaged: chunk 1: header cut short, 3 of its 4 bytes at byte 6"}},
                      DamagedDump{"TextShorterThanTextSize",
                                  "\x09\x00\x02\x00"
                                  "ab\0c"s,
                                  "",
                                  "== chunk 0: text_size 9, line_count 2 ==\nab\n",
                                  {"damaged: chunk 0: text_size is 9 but the file ends after 4 bytes of its text "
                                   "(and 1 more fault)"}},
                      DamagedDump{"FewerLinesThanLineCount",
                                  "\x03\x00\x04\x00"
                                  "a\0b"s,
                                  "0",
                                  "a\n",
                                  {"damaged: chunk 0: line_count is 4 but its text holds 1 NUL-terminated line"}},
                      DamagedDump{
                          "NoSuchChunk", issue::chunk_bytes({"a"}), "3", "", {"no chunk 3 (the file holds 1 chunk)"}}),
    [](const ::testing::TestParamInfo<DamagedDump>& p) { return std::string(p.param.name); });

// Status 1 means that the file could not be dumped, 2 that the command line itself is wrong: a
// chunk that is no number, no arguments, or --tree without both of its folders.
TEST(DumpIssue, FailsForAMissingFileOrAWrongCommandLine) {
  test::TempDir dir;
  test::Run missing = test::dump({(dir / "brl9.dat").string()});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("brl9.dat: cannot be read"), std::string::npos);
  EXPECT_EQ(test::dump({"brl1.dat", "x1"}).status, 2);
  EXPECT_EQ(test::dump({}).status, 2);
  EXPECT_EQ(test::dump({"--tree", "only"}).status, 2);
}

// Whatever stands where the file should be, the dumper tells it in one line and ends with 1: a
// folder, a pipe with no writer (which used to block the open for ever), an endless device.
TEST(DumpIssue, TellsAFileThatIsNoRegularFileInOneLine) {
  alarm(20);  // a read that blocks ends the run instead of hanging it
  test::TempDir dir;
  fs::create_directory(dir / "folder.dat");
  ASSERT_EQ(mkfifo((dir / "pipe.dat").c_str(), 0600), 0);
  struct Case {
    std::string path, why;
  };
  const Case cases[] = {
      {(dir / "brl9.dat").string(), "missing"},
      {(dir / "folder.dat").string(), "a folder, not a file"},
      {(dir / "pipe.dat").string(), "not a regular file (a pipe, a device or a socket)"},
      {"/dev/urandom", "not a regular file (a pipe, a device or a socket)"},
  };
  for (const Case& k : cases) {
    // Each path is tried as a whole-file dump and as a dump of one chunk, since both must refuse
    // it with the same words.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{k.path}, std::vector<std::string>{k.path, "0"}}) {
      test::Run run = test::dump(args);
      EXPECT_EQ(run.status, 1) << k.path;
      EXPECT_EQ(run.err, k.path + ": cannot be read: " + k.why + "\n");
      EXPECT_EQ(run.out, "");
    }
  }
  // Cancels the pending alarm; left running, its signal would end the process during some later
  // test.
  alarm(0);
}

// A file is read no further than the viewer reads one, and a damaged one is told in one line,
// however much of it is damaged.
TEST(DumpIssue, ReadsAsFarAsTheViewerAndTellsDamageInOneLine) {
  test::TempDir dir;
  struct Case {
    const char* what;
    std::string bytes;
    std::string told;  // after "FILE: "
    // An upper bound on the chunk headers printed, not an exact count.
    std::size_t chunks_shown;
  };
  // The limit is 256 chunks of 4+65535 bytes, 16777984 in all, and the first case is one byte over
  // it. Four zero bytes make a valid empty chunk, so 4000 zeros are 1000 chunks: the first 256 use
  // 1024 bytes and leave the 2976 that the message names.
  const Case cases[] = {
      {"larger than the viewer reads", std::string(issue::largest_file + 1, '\0'),
       "cannot be read: larger than 16777984 bytes (256 chunks of 65539 bytes, the most the viewer reads of an issue "
       "file)",
       0},
      {"zeros past chunk 255", std::string(1000 * 4, '\0'),
       "damaged: the file goes on after chunk 255 with 2976 bytes that no screen reads (the viewer reaches chunks "
       "0-255)",
       256},
      {"noise", test::noise(1 << 20), "damaged: ", 256},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = dir.write("brl3.dat", c.bytes);
    const test::Run run = test::dump({file});
    EXPECT_EQ(run.status, 1);
    // rfind from position 0 matches at the start or not at all, so this tests a prefix. What
    // follows "damaged: " for the noise is left open.
    EXPECT_EQ(run.err.rfind(file + ": " + c.told, 0), 0u) << run.err.substr(0, 500);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err.substr(0, 500);
    std::size_t shown = 0;
    for (std::size_t at = run.out.find("== chunk "); at != std::string::npos; at = run.out.find("== chunk ", at + 1))
      ++shown;
    EXPECT_LE(shown, c.chunks_shown);
  }
}

TEST(DumpIssueTree, TellsAFolderInPlaceOfAnIssueFile) {
  test::TempDir dir;
  ASSERT_EQ(test::pack(BROLIK_ISSUE_SOURCES, dir / "files").status, 0);
  // The packed file has to go first, because a folder cannot be created under a name that a file
  // holds.
  fs::remove(dir / "files/brl3.dat");
  fs::create_directory(dir / "files/brl3.dat");
  test::Run run = test::dump({"--tree", (dir / "files").string(), (dir / "tree").string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, (dir / "files/brl3.dat").generic_string() +
                         ": cannot be read: a folder, not a file\n"
                         "dump_issue: no tree written\n");
  // One unreadable issue file is enough to stop the whole tree, with no part of it left behind.
  EXPECT_FALSE(fs::exists(dir / "tree"));
}

// Packs the sources in `src`, dumps the files into a new tree, packs that, and expects the same
// bytes.
void expect_round_trip(const fs::path& src) {
  // The ASSERT lines below leave this helper but not the test that called it, so a step that needs
  // a finished round trip should not simply follow the call.
  test::TempDir dir;
  test::Run first = test::pack(src, dir / "files");
  ASSERT_EQ(first.status, 0) << first.err;
  test::Run dumped = test::dump({"--tree", (dir / "files").string(), (dir / "tree").string()});
  ASSERT_EQ(dumped.status, 0) << dumped.err;
  EXPECT_EQ(dumped.err, "");
  test::Run again = test::pack(dir / "tree", dir / "again");
  ASSERT_EQ(again.status, 0) << again.err;
  // The two packed sets are compared, not the two source trees: sources may differ in form as long
  // as they pack to the same bytes.
  for (int s = 0; s < issue::section_count; ++s) {
    std::string name = issue::issue_file_name(s);
    EXPECT_EQ(test::read_file(dir / "again" / name), test::read_file(dir / "files" / name)) << name;
    // Without this, two empty files would pass as equal.
    EXPECT_FALSE(test::read_file(dir / "files" / name).empty());
  }
}

TEST(DumpIssueTree, PacksBackIntoTheSameFiles) {
  // Starts from a valid tree and replaces a few of its texts, so that the rest still packs.
  Tree t = Tree::valid();
  // What a text may hold that a careless dump would lose: empty and blank lines, trailing spaces,
  // lines that read "---", empty descriptions and articles, the graphic symbols, the no-break
  // space, the section sign, Polish letters, a tilde.
  t.files[Tree::article(0, 0)] = "---\n\n  \n---\n---\n\n   \nkoniec  \n\n";
  t.files[Tree::article(2, 3)] = "\n\n\n---\n";
  t.files[Tree::article(5, 1)] = "Źdźbło\nß 2\n☺ ♪\n---\n~tylda~ \u00A0 ◙ ⌂ ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ\n";
  t.files["help.txt"] = "";
  t.files["authors.txt"] = test::lines(310, "") + "ostatni\n";
  test::TempDir src;
  t.write(src.path());
  expect_round_trip(src.path());
}

// Articles are numbered through the whole issue from 0, but files within a section from 01.
// Section 3 opens with article 16, so s3/11.txt holds 16+10 = 26, and being the section's last it
// has no 12.txt after it. Each file has the description, a "---" line, then the text.
TEST(DumpIssueTree, WritesTheSourceLayout) {
  test::TempDir dir;
  Tree::valid().write(dir / "src");
  ASSERT_EQ(test::pack(dir / "src", dir / "files").status, 0);
  ASSERT_EQ(test::dump({"--tree", (dir / "files").string(), (dir / "tree").string()}).status, 0);
  EXPECT_EQ(test::read_file(dir / "tree/s3/11.txt"), "Opis 26\ndrugi wiersz\n\n---\nTekst 26\n");
  EXPECT_EQ(test::read_file(dir / "tree/s1/01.txt"), "Opis 0\ndrugi wiersz\n\n---\nTekst 0\n");
  EXPECT_EQ(test::read_file(dir / "tree/help.txt"), "Pomoc\n\nEsc - wyjście\n");
  EXPECT_FALSE(fs::exists(dir / "tree/s3/12.txt"));
}

#ifdef BROLIK_ISSUE_SOURCES
TEST(DumpIssueTree, PacksTheRepositorysIssueBackIntoTheSameFiles) {
  // The issue the build packs, whatever it holds now.
  expect_round_trip(BROLIK_ISSUE_SOURCES);
}
#endif

// Files packed another way than pack_issue: the tree is still written, but what would not come back
// is told (as "files/..." for the issue files, "tree/..." for the written sources).
struct Lossy {
  const char* name;
  // Edits the packed files in place before the dump; f[0] is brl1.dat, f[3] is brl4.dat.
  std::function<void(std::array<std::string, issue::section_count>&)> change;
  // The end of the expected line, from the path below the temporary folder on.
  std::string told;
};

void PrintTo(const Lossy& l, std::ostream* os) { *os << l.name; }

class DumpIssueTreeLossy : public ::testing::TestWithParam<Lossy> {};

// Packs a valid tree, alters the packed bytes, writes them back and dumps them. The status is 1
// although the tree is written, so a caller can tell a lossy dump from a faithful one.
TEST_P(DumpIssueTreeLossy, TellsWhatWouldNotComeBack) {
  test::TempDir dir;
  Tree::valid().write(dir / "src");
  ASSERT_EQ(test::pack(dir / "src", dir / "files").status, 0);
  std::array<std::string, issue::section_count> files;
  for (int s = 0; s < issue::section_count; ++s)
    files[static_cast<std::size_t>(s)] = test::read_file(dir / "files" / issue::issue_file_name(s));
  GetParam().change(files);
  for (int s = 0; s < issue::section_count; ++s)
    test::write_file(dir / "files" / issue::issue_file_name(s), files[static_cast<std::size_t>(s)]);
  test::Run run = test::dump({"--tree", (dir / "files").string(), (dir / "tree").string()});
  EXPECT_EQ(run.status, 1);
  // The added newline pins the end of the message; other lines may stand around it.
  EXPECT_NE(run.err.find(dir.path().generic_string() + "/" + GetParam().told + "\n"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("packing it would not give back the same files"), std::string::npos);
  EXPECT_TRUE(fs::exists(dir / "tree/help.txt"));
}

INSTANTIATE_TEST_SUITE_P(
    Files, DumpIssueTreeLossy,
    ::testing::Values(
        Lossy{"ChunkNoScreenReads", [](auto& f) { f[3] += issue::chunk_bytes({"nadmiar"}); },
              "files/brl4.dat: chunks 3 and on are read by no screen and are left out"},
        Lossy{"MissingChunk", [](auto& f) { f[7] = issue::chunk_bytes({"jedyny"}); },
              "files/brl8.dat: 1 chunk, the viewer reads 7; the missing ones are taken as empty"},
        Lossy{"BytesAfterTheLastLine",
              [](auto& f) {
                // text_size 5 but line_count 1: the line "a" with its NUL uses 2 bytes, leaving
                // the 3 bytes of "bc" and its NUL uncounted.
                f[2] =
                    "\x05\x00\x01\x00"
                    "a\0bc\0"s +
                    f[2].substr(f[2].find("Tekst 17") - 4);
              },
              "files/brl3.dat chunk 0: the 3 bytes after its last counted line are left out"},
        Lossy{"ByteThatShowsAsTheSectionSign",
              [](auto& f) {
                // In code page 852 both 0x15 and 0xF5 show the section sign, so once it is written
                // as UTF-8 the byte it came from is lost.
                f[1] =
                    "\x02\x00\x01\x00"
                    "\x15\0"s +
                    f[1].substr(f[1].find("Tekst 5") - 4);
              },
              "files/brl2.dat chunk 0 line 0: byte 0x15 comes back as 0xF5 (both show the section sign)"},
        Lossy{"TooFewDescriptions",
              [](auto& f) {
                // Chunk 4 of brl1.dat holds the descriptions. The parsed offsets mark where it and
                // chunk 5 begin, and both pieces are cut out before f[0] is overwritten.
                issue::IssueFile brl1 = issue::parse_issue_file(f[0]);
                std::string before = f[0].substr(0, brl1.chunks[4].offset);
                std::string after = f[0].substr(brl1.chunks[5].offset);
                f[0] = before + issue::chunk_bytes({"jeden opis"}) + after;
              },
              "files/brl1.dat chunk 4: 1 description line, the articles have 192; the missing ones are taken "
              "as empty"},
        Lossy{
            "ArticleTooWideForThePacker",
            [](auto& f) { f[4] = issue::chunk_bytes({std::string(80, 'x')}) + f[4].substr(f[4].find("Tekst 31") - 4); },
            "tree/s5/01.txt:5: 80 characters (article lines hold at most 76)"}),
    [](const ::testing::TestParamInfo<Lossy>& p) { return std::string(p.param.name); });

TEST(DumpIssueTree, WritesNothingFromADamagedFile) {
  test::TempDir dir;
  Tree::valid().write(dir / "src");
  ASSERT_EQ(test::pack(dir / "src", dir / "files").status, 0);
  std::string brl6 = test::read_file(dir / "files/brl6.dat");
  // Cutting the last 3 bytes leaves the final chunk, number 4, shorter than its text_size says.
  test::write_file(dir / "files/brl6.dat", brl6.substr(0, brl6.size() - 3));
  test::Run run = test::dump({"--tree", (dir / "files").string(), (dir / "tree").string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("brl6.dat: damaged: chunk 4: text_size is"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(dir / "tree"));
}

TEST(DumpIssueTree, WritesOnlyIntoANewOrEmptyFolder) {
  test::TempDir dir;
  Tree::valid().write(dir / "src");
  ASSERT_EQ(test::pack(dir / "src", dir / "files").status, 0);
  // A single file from elsewhere makes the target count as not empty; the dump must refuse it and
  // leave that file as it was.
  test::write_file(dir / "tree/s1/01-stary.txt", "stary\n");
  test::Run run = test::dump({"--tree", (dir / "files").string(), (dir / "tree").string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("tree: not empty"), std::string::npos) << run.err;
  EXPECT_EQ(test::read_file(dir / "tree/s1/01-stary.txt"), "stary\n");
}

}  // namespace
