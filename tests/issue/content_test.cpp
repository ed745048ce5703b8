// The issue as its readers get it: every article of every section is there and has a body, the
// descriptions and the texts hold no placeholder words, and every character fits code page 852.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/codepage.h"
#include "data/contents.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are and getline cuts at the newline alone, so a carriage
// return would stay at the end of its line and make the "---" comparison fail. A newline at the
// end of the file adds no empty line.
std::vector<std::string> lines_of(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  std::vector<std::string> out;
  std::string line;
  std::istringstream s(all.str());
  while (std::getline(s, line)) out.push_back(line);
  return out;
}

std::vector<fs::path> articles_of(int section) {
  std::vector<fs::path> out;
  // Sections count from 0 but their directories from 1: section 0 is read from s1.
  for (const auto& e : fs::directory_iterator(fs::path(BROLIK_ISSUE_SOURCES) / ("s" + std::to_string(section + 1))))
    if (e.path().extension() == ".txt") out.push_back(e.path());
  // The directory iterator gives entries in no set order; sorting makes the order of checks the
  // same on each run.
  std::sort(out.begin(), out.end());
  return out;
}

void expect_clean(const fs::path& p, const std::vector<std::string>& lines) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string lower = lines[i];
    // The unsigned char parameter matters: where char is signed, bytes above 0x7F would reach
    // tolower as negative values, which is undefined.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* word : {"lorem", "todo", "tbd", "xxx"})
      EXPECT_EQ(lower.find(word), std::string::npos) << p << ":" << i + 1 << ": " << word;
    EXPECT_TRUE(codepage::to_cp852(lines[i]).has_value()) << p << ":" << i + 1 << ": not in code page 852";
  }
}

TEST(Content, EveryArticleIsThereWithABody) {
  int total_lines = 0;
  for (int s = 0; s < 8; ++s) {
    auto files = articles_of(s);
    ASSERT_EQ(files.size(), section_sizes[s]) << "section " << s;
    for (const auto& f : files) {
      auto lines = lines_of(f);
      // Must come before lines[3] is read, and keeps the subtraction of 4 below from going under
      // zero.
      ASSERT_GE(lines.size(), 4u) << f;
      ASSERT_EQ(lines[3], "---") << f;
      int body = 0;
      for (std::size_t i = 4; i < lines.size(); ++i)
        if (lines[i].find_first_not_of(' ') != std::string::npos) ++body;
      EXPECT_GE(body, 10) << f << ": an article needs a body";
      // Blank lines count here, unlike in body: a file of 30 lines adds 26.
      total_lines += static_cast<int>(lines.size()) - 4;
      expect_clean(f, lines);
    }
  }
  EXPECT_GT(total_lines, 4000);
}

TEST(Content, AuthorsAndHelpAreClean) {
  fs::path root(BROLIK_ISSUE_SOURCES);
  auto authors = lines_of(root / "authors.txt");
  EXPECT_GE(authors.size(), 300u);
  expect_clean(root / "authors.txt", authors);
  auto help = lines_of(root / "help.txt");
  EXPECT_LE(help.size(), 20u);
  expect_clean(root / "help.txt", help);
}

TEST(Content, TableOfContentsFitsItsColumns) {
  // g runs on across the sections, since titles and their author indices lie in one flat list,
  // section after section.
  int g = 0;
  for (int s = 0; s < 8; ++s)
    for (int p = 0; p < section_sizes[s]; ++p, ++g) {
      std::string title = article_titles[g];
      std::string author = author_names[article_authors[g]];
      EXPECT_LE(title.size(), 33u) << g;
      // A title of the full 33 leaves 13 for its author.
      EXPECT_LE(title.size() + author.size(), 46u) << g;
      EXPECT_EQ(title.front(), ' ') << g;
      EXPECT_EQ(title.back(), ' ') << g;
    }
  EXPECT_EQ(g, 64);
  EXPECT_STREQ(author_names[10], " praca zbiorowa ");
  EXPECT_STREQ(author_names[0], "");
}

}  // namespace
