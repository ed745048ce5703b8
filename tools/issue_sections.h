// How many articles each section has: one chunk per article in the section's issue file.
#pragma once

#include <array>

#if __has_include("data/contents.h")
#include "data/contents.h"
#define ISSUE_SECTIONS_FROM_CONTENTS 1
#endif

namespace issue {

inline constexpr int section_count = 8;

#ifdef ISSUE_SECTIONS_FROM_CONTENTS
// The viewer's own table of contents decides.
inline int section_size(int s) { return ::section_sizes[s]; }
#else
// The table of contents is not in data/ yet; these are its article counts, which it must match.
inline constexpr std::array<int, section_count> own_section_sizes = {4, 12, 11, 3, 8, 5, 14, 7};
inline int section_size(int s) { return own_section_sizes[static_cast<std::size_t>(s)]; }
#endif

// Global index of the first article of section s: the articles of the sections before it.
inline int first_article(int s) {
  int first = 0;
  for (int i = 0; i < s; ++i) first += section_size(i);
  return first;
}

inline int article_total() { return first_article(section_count); }

}  // namespace issue
