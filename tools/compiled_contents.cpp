/*
 * Builds a Contents from the tables compiled into the program, converting their strings to UTF-8
 * and splitting the flat article list into sections.
 */
#include "tools/compiled_contents.h"

#include <cstring>

#include "data/contents.h"
#include "data/edition.h"
#include "tools/issue_lines.h"
#include "tools/issue_sections.h"

namespace issue {

namespace {

// A table's string as its source has it: UTF-8, without the space at each end.
std::string source_text(const char* cp852) {
  std::string s = line_to_utf8(cp852);
  // Strips one space from each end, and only when both are there: " x" stays as it is.
  if (s.size() >= 2 && s.front() == ' ' && s.back() == ' ') s = s.substr(1, s.size() - 2);
  return s;
}

}  // namespace

Contents compiled_contents() {
  Contents c;
  c.title_line = line_to_utf8(status_lines[0]);
  c.number = issue_number;
  c.date = issue_date;
  std::size_t authors = 1;
  // The highest author index used, plus one: indices 0, 2, 1 give three names.
  for (int g = 0; g < article_total(); ++g) authors = std::max<std::size_t>(authors, article_authors[g] + 1u);
  for (std::size_t a = 0; a < authors; ++a) c.authors.push_back(source_text(author_names[a]));
  int g = 0;
  for (int s = 0; s < section_count; ++s) {
    ContentsSection section;
    section.name = line_to_utf8(section_names[s]);
    // g runs on across sections: sizes 3 and 2 take articles 0-2, then 3-4.
    for (int k = 0; k < section_size(s); ++k, ++g)
      section.articles.push_back({source_text(article_titles[g]), article_authors[g], 0});
    c.sections.push_back(std::move(section));
  }
  return c;
}

}  // namespace issue
