// The keys that open an article of the magazine from its title: past the title, PgDn to the
// section, Down to the article, Enter.
#include "viewer/start/article_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ArticleKeys, TheKeysPassTheTitleGoToTheSectionAndTheArticleAndOpenIt) {
  struct Case {
    hosts::start::ArticleLink link;
    std::vector<std::string> keys;
  };
  const Case cases[] = {
      {{1, 1}, {"Space", "Enter"}},
      {{3, 2}, {"Space", "PageDown", "PageDown", "ArrowDown", "Enter"}},
      {{1, 3}, {"Space", "ArrowDown", "ArrowDown", "Enter"}},
  };
  for (const Case& c : cases) EXPECT_EQ(keys_to_article(c.link), c.keys) << c.link.section << "." << c.link.article;
}

}  // namespace
