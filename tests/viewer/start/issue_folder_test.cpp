// The issue's folder: where the programs that read the issue find it, and its files' check.
#include "viewer/start/issue_files_check.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "data/contents.h"
#include "hosts/start/program_folder.h"
#include "tests/support/temp_dir.h"
#include "viewer/start/article_keys.h"
#include "viewer/start/issue_folder.h"

namespace {

namespace fs = std::filesystem;

// A chunk file of one chunk: header (text size 3, one line) and its text.
const std::string one_chunk = std::string("\x03\x00\x01\x00", 4) + std::string("ab\0", 3);

void make_issue(const fs::path& folder) {
  fs::create_directories(folder);
  std::ofstream(folder / "brolik.fnt", std::ios::binary) << std::string(4096, '\0');
  for (int n = 1; n <= 8; ++n)
    std::ofstream(folder / ("brl" + std::to_string(n) + ".dat"), std::ios::binary) << one_chunk;
}

TEST(IssueFolder, TheCurrentFolderFirstThenTheInstalledThenTheBuildTree) {
  test::TempDir dir;
  const fs::path tree = dir.path() / "tree", exe = tree / "bin" / "brolik7", here = dir.path() / "here";
  fs::create_directories(here);
  fs::create_directories(exe.parent_path());

  EXPECT_EQ(hosts::start::default_folder(issue_folder(), here, exe), std::nullopt);
  make_issue(tree / "issue");
  EXPECT_EQ(hosts::start::default_folder(issue_folder(), here, exe), tree / "issue");
  make_issue(tree / "share" / "brolik7");
  EXPECT_EQ(hosts::start::default_folder(issue_folder(), here, exe), tree / "share" / "brolik7");
  make_issue(here);
  EXPECT_EQ(hosts::start::default_folder(issue_folder(), here, exe), here);
  // Without a known executable only the current folder counts.
  EXPECT_EQ(hosts::start::default_folder(issue_folder(), dir.path(), fs::path()), std::nullopt);
}

TEST(IssueFolder, TheViewersFolderIsTheIssuesWithTheMenusSections) {
  // The viewer takes a link to an article, so its description holds each section's size and its
  // keys to an article; the kit demo's does not, so it takes none.
  EXPECT_TRUE(issue_folder().section_sizes.empty());
  EXPECT_EQ(issue_folder().article_keys, nullptr);
  const hosts::start::ProgramFolder& magazine = magazine_folder();
  EXPECT_STREQ(magazine.marker, issue_folder().marker);
  EXPECT_EQ(magazine.check, issue_folder().check);
  ASSERT_EQ(magazine.section_sizes.size(), std::size(section_sizes));
  EXPECT_TRUE(std::equal(magazine.section_sizes.begin(), magazine.section_sizes.end(), std::begin(section_sizes)));
  EXPECT_EQ(magazine.article_keys, &keys_to_article);
}

TEST(IssueFolder, AWholeIssueHasNoProblems) {
  test::TempDir dir;
  make_issue(dir.path());
  EXPECT_TRUE(issue_file_problems(dir.path()).empty());
}

TEST(IssueFolder, EachBadFileIsNamedOnItsOwnLine) {
  struct Case {
    const char* what;
    void (*spoil)(const fs::path&);
    const char* file;
    const char* says;
  };
  const Case cases[] = {
      {"missing data file", [](const fs::path& d) { fs::remove(d / "brl3.dat"); }, "brl3.dat", "brak pliku"},
      {"missing font", [](const fs::path& d) { fs::remove(d / "brolik.fnt"); }, "brolik.fnt", "brak pliku"},
      {"short font", [](const fs::path& d) { std::ofstream(d / "brolik.fnt") << "x"; }, "brolik.fnt",
       "nie jest plikiem"},
      {"cut inside a chunk", [](const fs::path& d) { std::ofstream(d / "brl5.dat") << one_chunk.substr(0, 5); },
       "brl5.dat", "nie jest plikiem"},
      {"empty data file", [](const fs::path& d) { std::ofstream(d / "brl8.dat"); }, "brl8.dat", "nie jest plikiem"},
      {"a folder in its place",
       [](const fs::path& d) {
         fs::remove(d / "brl2.dat");
         fs::create_directory(d / "brl2.dat");
       },
       "brl2.dat", "nie można odczytać"},
      // What would block the check or never end is refused at once, as the viewer refuses it.
      {"a named pipe in its place",
       [](const fs::path& d) {
         fs::remove(d / "brl4.dat");
         ::mkfifo((d / "brl4.dat").c_str(), 0600);
       },
       "brl4.dat", "nie można odczytać"},
      {"a link to an endless device",
       [](const fs::path& d) {
         fs::remove(d / "brl6.dat");
         fs::create_symlink("/dev/zero", d / "brl6.dat");
       },
       "brl6.dat", "nie można odczytać"},
      {"a font link to an endless device",
       [](const fs::path& d) {
         fs::remove(d / "brolik.fnt");
         fs::create_symlink("/dev/zero", d / "brolik.fnt");
       },
       "brolik.fnt", "nie można odczytać"},
      // Past 256 chunks of the largest size the viewer reads nothing: such a file is not the issue's.
      {"a chunk file larger than the viewer can reach",
       [](const fs::path& d) {
         std::ofstream out(d / "brl7.dat", std::ios::binary);
         const std::string chunk = std::string("\xff\xff\x01\x00", 4) + std::string(65535, 'a');
         for (int k = 0; k < 257; ++k) out << chunk;
       },
       "brl7.dat", "nie jest plikiem"},
  };
  alarm(30);  // a check that blocks ends the run instead of hanging it
  for (const Case& c : cases) {
    test::TempDir dir;
    make_issue(dir.path());
    c.spoil(dir.path());
    const std::vector<std::string> problems = issue_file_problems(dir.path());
    ASSERT_EQ(problems.size(), 1u) << c.what;
    EXPECT_NE(problems[0].find(c.file), std::string::npos) << c.what << ": " << problems[0];
    EXPECT_NE(problems[0].find(c.says), std::string::npos) << c.what << ": " << problems[0];
  }
  alarm(0);
}

TEST(IssueFolder, AChunkFileOfTheLargestReachableSizeIsTheIssues) {
  test::TempDir dir;
  make_issue(dir.path());
  {
    std::ofstream out(dir.path() / "brl7.dat", std::ios::binary);
    const std::string chunk = std::string("\xff\xff\x01\x00", 4) + std::string(65535, 'a');
    for (int k = 0; k < 256; ++k) out << chunk;
  }
  // A font longer than its 256 glyphs loads them all as well: only its first 4096 bytes are read.
  std::ofstream(dir.path() / "brolik.fnt", std::ios::binary) << std::string(7096, '\0');
  EXPECT_TRUE(issue_file_problems(dir.path()).empty());
}

// An empty chunk is a header of two zeros and no text: a file may end in one (a section's
// last article with no lines), or be one alone, and is still a file of the issue.
TEST(IssueFolder, AFileEndingInAnEmptyChunkIsTheIssues) {
  const std::string empty_chunk(4, '\0');
  for (const std::string& brl8 : {one_chunk + empty_chunk, empty_chunk, one_chunk + empty_chunk + empty_chunk}) {
    test::TempDir dir;
    make_issue(dir.path());
    std::ofstream(dir.path() / "brl8.dat", std::ios::binary) << brl8;
    const std::vector<std::string> problems = issue_file_problems(dir.path());
    EXPECT_TRUE(problems.empty()) << brl8.size() << " bytes: " << (problems.empty() ? "" : problems[0]);
  }
}

TEST(IssueFolder, AnEmptyFolderLacksAllNineFiles) {
  test::TempDir dir;
  const std::vector<std::string> problems = issue_file_problems(dir.path());
  ASSERT_EQ(problems.size(), 9u);
  EXPECT_TRUE(
      std::all_of(problems.begin(), problems.end(), [](const std::string& p) { return p.starts_with("brak pliku"); }));
}

}  // namespace
