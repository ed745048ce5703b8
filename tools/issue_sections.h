// How many articles each section has: one chunk per article in the section's issue file. The
// viewer's own table of contents (data/contents.h, made from the issue's contents.txt) decides.
#pragma once

#include "data/contents.h"

namespace issue {

inline constexpr int section_count = 8;

inline int section_size(int s) { return ::section_sizes[s]; }

// Global index of the first article of section s: the articles of the sections before it.
inline int first_article(int s) {
  int first = 0;
  for (int i = 0; i < s; ++i) first += section_size(i);
  return first;
}

inline int article_total() { return first_article(section_count); }

}  // namespace issue
