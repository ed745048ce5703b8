// The viewer's table of contents, made by the build from issue/contents.txt, against the tables
// issue 7's viewer has always had: every string byte for byte, every count and index.
#include <gtest/gtest.h>

#include <cstring>

#include "data/contents.h"
#include "tests/data/issue7_contents.h"

namespace {

TEST(Contents, TheSectionsOfIssueSeven) {
  for (int s = 0; s < 8; ++s) {
    EXPECT_STREQ(section_names[s], issue7::section_names[s]) << s;
    EXPECT_EQ(section_sizes[s], issue7::section_sizes[s]) << s;
  }
}

TEST(Contents, EveryArticleWithItsAuthor) {
  int total = 0;
  for (int s = 0; s < 8; ++s) total += section_sizes[s];
  ASSERT_EQ(total, 64);
  for (int g = 0; g < 64; ++g) {
    EXPECT_STREQ(article_titles[g], issue7::article_titles[g]) << g;
    EXPECT_EQ(article_authors[g], issue7::article_authors[g]) << g;
  }
  for (int a = 0; a < 16; ++a) EXPECT_STREQ(author_names[a], issue7::author_names[a]) << a;
}

TEST(Contents, TheStatusLines) {
  for (int i = 0; i < 4; ++i) EXPECT_STREQ(status_lines[i], issue7::status_lines[i]) << i;
}

}  // namespace
