// Links to an article, "S.P": what they name and what keeps one from naming an article of the
// issue.
#include "hosts/start/article_link.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using hosts::start::ArticleLink;

TEST(ArticleLink, OnlyTwoWholeNumbersWithADotBetweenAreALink) {
  struct Case {
    const char* text;
    int section, article;  // -1: no link
  };
  // Form alone decides here: 0.0 parses although sections and articles count from 1, a rule
  // missing_article applies in the next test. Leading zeros drop out (007.1 gives 7 and 1), while
  // a sign, a trailing blank or a second dot refuses the whole text.
  const Case cases[] = {
      {"3.2", 3, 2},    {"1.14", 1, 14},  {"0.0", 0, 0},      {"007.1", 7, 1},   {"x", -1, -1},
      {"3", -1, -1},    {"3.", -1, -1},   {".2", -1, -1},     {"3.2.1", -1, -1}, {"3,2", -1, -1},
      {"-3.2", -1, -1}, {"3.2 ", -1, -1}, {"1000.1", -1, -1}, {"", -1, -1},
  };
  for (const Case& c : cases) {
    const auto link = hosts::start::parse_article_link(c.text);
    ASSERT_EQ(link.has_value(), c.section >= 0) << c.text;
    // A row that expects no link is done here; reading through the empty optional below would be
    // undefined.
    if (!link) continue;
    EXPECT_EQ(link->section, c.section) << c.text;
    EXPECT_EQ(link->article, c.article) << c.text;
  }
}

TEST(ArticleLink, ALinkNamesAnArticleOfTheIssueOrSaysWhyNot) {
  // Entry S - 1 holds the article count of section S: section 1 has 4, so 1.4 is its last article
  // and 1.5 is refused.
  const std::vector<std::uint8_t> sizes{4, 12, 11};
  struct Case {
    ArticleLink link;
    const char* missing;
  };
  const Case cases[] = {
      {{1, 1}, ""},
      {{1, 4}, ""},
      {{3, 11}, ""},
      {{1, 5}, "section 1 has no article 5 (articles 1 to 4)"},
      {{2, 0}, "section 2 has no article 0 (articles 1 to 12)"},
      {{4, 1}, "no section 4 (sections 1 to 3)"},
      {{0, 1}, "no section 0 (sections 1 to 3)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(hosts::start::missing_article(c.link, sizes), c.missing) << c.link.section << "." << c.link.article;
}

}  // namespace
