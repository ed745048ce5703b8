/*
 * Splits a link's text into two numbers and, as a separate step, checks them against an issue's
 * section sizes. Parsing judges form alone, so "0.0" and "999.1" pass it; only missing_article
 * refuses them.
 */
#include "hosts/start/article_link.h"

namespace hosts::start {

namespace {

// A whole number of one to three digits, or -1.
int number(std::string_view digits) {
  if (digits.empty() || digits.size() > 3) return -1;
  int n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

}  // namespace

std::optional<ArticleLink> parse_article_link(std::string_view text) {
  // The first dot splits the text. In "1.2.3" the second dot falls in the article part, where
  // number() refuses it.
  const std::size_t dot = text.find('.');
  if (dot == std::string_view::npos) return std::nullopt;
  const int section = number(text.substr(0, dot)), article = number(text.substr(dot + 1));
  if (section < 0 || article < 0) return std::nullopt;
  return ArticleLink{section, article};
}

std::string missing_article(const ArticleLink& link, std::span<const std::uint8_t> section_sizes) {
  const int sections = static_cast<int>(section_sizes.size());
  if (link.section < 1 || link.section > sections)
    return "no section " + std::to_string(link.section) + " (sections 1 to " + std::to_string(sections) + ")";
  // The section check above must come first: it keeps this index, counted from 0, inside the span.
  const int articles = section_sizes[static_cast<std::size_t>(link.section - 1)];
  if (link.article < 1 || link.article > articles)
    return "section " + std::to_string(link.section) + " has no article " + std::to_string(link.article) +
           " (articles 1 to " + std::to_string(articles) + ")";
  return {};
}

}  // namespace hosts::start
