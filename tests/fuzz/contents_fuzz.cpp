// A table of contents (contents.txt) alone, as make_contents and pack_issue read it: any text gives
// problems each with the file's name, a line of the text (or 0 for the whole) and a sentence, or a
// table of contents within every limit the menu has, whose source form reads back into the same
// tables with no problem.
#include <string>
#include <string_view>
#include <vector>

#include "tests/fuzz/fuzz_support.h"
#include "tools/issue_contents.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<issue::Problem> problems;
  const issue::Contents c = issue::parse_contents(text, "contents.txt", problems);
  std::size_t lines = 1;
  for (char ch : text) lines += ch == '\n';
  for (const issue::Problem& p : problems) {
    FUZZ_CHECK(p.file == "contents.txt");
    FUZZ_CHECK(p.line <= lines);
    FUZZ_CHECK(!p.what.empty());
  }
  if (!problems.empty()) return 0;
  FUZZ_CHECK(c.sections.size() == issue::contents_sections);
  FUZZ_CHECK(c.sections[0].articles.size() <= issue::shared_chunk);
  for (const issue::ContentsSection& s : c.sections) {
    FUZZ_CHECK(!s.articles.empty() && s.articles.size() <= issue::section_most_articles);
    for (const issue::ContentsArticle& a : s.articles) FUZZ_CHECK(a.author < c.authors.size());
  }
  const std::string tables = issue::contents_tables(c);
  std::vector<issue::Problem> again;
  const issue::Contents back = issue::parse_contents(issue::contents_text(c), "contents.txt", again);
  FUZZ_CHECK(again.empty());
  FUZZ_CHECK(issue::contents_tables(back) == tables);
  return 0;
}
