// The issue's table of contents as its source file contents.txt (UTF-8), checked against what the
// menu has room for, and the C++ tables the viewer is built with (data/contents.h).
//
// The source, line by line; empty lines and lines starting with # are left out:
//   title "  ~Brolik #7~ - ..."   the title line of row 0, between quotes, tilde-marked
//   number 7                      the issue's number, 1 to 999 (optional: 7)
//   date 2000-01                  the year and month it came out (optional: 2000-01)
//   authors                       the author names, each on an indented line below, in the order
//                                 of the compiled-in table (those only named by articles follow)
//   section NAME                  a section, its articles on indented lines below:
//     TITLE | AUTHOR              an article and its author
//     TITLE                       an article without an author
// Titles and author names are written without the space the menu keeps at each end.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tools/issue_lines.h"

namespace issue {

// What the menu has room for, in characters: the section box (names in columns 5-21), the article
// list (a title at column 30 and its author ending at column 75), the list box (rows 1 to
// count + 2) above the description box (row 19), and row 0 for the title line.
inline constexpr std::size_t contents_sections = 8;
inline constexpr std::size_t section_name_width = 17;
inline constexpr std::size_t menu_entry_width = 46;
inline constexpr std::size_t section_most_articles = 16;
inline constexpr std::size_t title_line_width = 80;
// The menu reads the descriptions from chunk 4 of brl1.dat, the authors' pages chunk 5 and the
// help page chunk 6, so the first section's articles take chunks 0-3 at most; the chunks its
// articles leave free are packed empty.
inline constexpr std::size_t shared_chunk = 4;

struct ContentsArticle {
  std::string title;       // UTF-8, without the spaces at its ends
  std::size_t author = 0;  // index into Contents::authors; 0 for none
  std::size_t line = 0;    // in the source, from 1
};

struct ContentsSection {
  std::string name;  // UTF-8
  std::vector<ContentsArticle> articles;
  std::size_t line = 0;
};

struct Contents {
  std::string title_line;  // UTF-8, tilde-marked
  // Not shown by the viewer: the issue's web pages and package are named by them. Issue 7's when
  // the source leaves them out.
  std::string number = "7";
  std::string date = "2000-01";      // year-month
  std::vector<std::string> authors;  // entry 0 is the empty name of unsigned articles
  std::vector<ContentsSection> sections;
};

// Reads and checks a table of contents; appends what is wrong to `problems` (FILE:LINE: what, and
// what to change). The contents are only good to use when no problem was found.
Contents parse_contents(std::string_view text, const std::string& file_name, std::vector<Problem>& problems);
Contents read_contents(const std::filesystem::path& file, std::vector<Problem>& problems);

// The table of contents as its source file, which parses back into the same tables.
std::string contents_text(const Contents& contents);

// data/contents.h's tables of these contents as a C++ source file.
std::string contents_tables(const Contents& contents);

// The number of articles of section s (from 0).
inline std::size_t article_count(const Contents& contents, std::size_t s) {
  return s < contents.sections.size() ? contents.sections[s].articles.size() : 0;
}

}  // namespace issue
