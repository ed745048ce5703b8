// The issue as text pages for a web site: a contents page, one page per article (title, author,
// description, text), the help page and the authors' pages, in UTF-8 HTML, made from the issue
// files as the viewer reads them (so a packed issue from elsewhere gets its pages too) and the
// table of contents compiled into the viewer. The pages share text.css and link to the viewer's
// page one folder up (../index.html).
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "tools/issue_sources.h"

namespace issue {

struct TextPage {
  std::string file;  // its name in the pages' folder
  std::string html;
};

// The page of article k (from 0) of section s (from 0): "s1-01.html" for the first of the first.
std::string article_page_name(int s, int k);

// index.html (the contents), the article pages, help.html and authors.html.
std::vector<TextPage> text_pages(const Issue& issue);

// issue_pages FILE_DIR OUT_DIR: the text pages of brl1.dat ... brl8.dat in FILE_DIR, written into
// OUT_DIR (made when missing). A file that cannot be read (one larger than the viewer reads
// among them), a damaged one (told in one line) or one short of the chunks the viewer reads
// writes nothing and returns 1. 2 for a wrong command line.
int issue_pages_command(const std::vector<std::string>& args, std::ostream& err);

}  // namespace issue
