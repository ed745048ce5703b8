/*
 * Turns a link into key presses, counting from 1: 2.3 gives Space, PageDown, ArrowDown, ArrowDown,
 * Enter.
 */
#include "viewer/start/article_keys.h"

std::vector<std::string> keys_to_article(const hosts::start::ArticleLink& link) {
  std::vector<std::string> keys{"Space"};
  for (int s = 1; s < link.section; ++s) keys.push_back("PageDown");
  for (int a = 1; a < link.article; ++a) keys.push_back("ArrowDown");
  keys.push_back("Enter");
  return keys;
}
