/*
 * Describes the issue's folder to the hosts' start in two forms, a plain one and one extended for
 * article links. Both are function-local statics, built on the first call and returned by
 * reference afterwards, so callers share one object of each.
 */
#include "viewer/start/issue_folder.h"

#include "data/contents.h"

#include "viewer/issue_files.h"
#include "viewer/start/article_keys.h"
#include "viewer/start/issue_files_check.h"

namespace {

// The installed package's data folder, then the build tree's (bin/ and issue/ side by side).
const char* const installed_issue[] = {"share/brolik7", "issue"};

}  // namespace

const hosts::start::ProgramFolder& issue_folder() {
  static const hosts::start::ProgramFolder folder{
      "issue folder",
      issue_files[1],
      installed_issue,
      "FOLDER holds the issue's files (brolik.fnt, brl1.dat ... brl8.dat). Without it the\n"
      "current folder is used when it holds brl1.dat, else the issue installed with the\n"
      "program. A file that is missing or damaged is named on standard error, and the\n"
      "program starts all the same.\n",
      "the issue's folder (default: here when it holds brl1.dat, else the installed one)",
      issue_file_problems,
  };
  return folder;
}

const hosts::start::ProgramFolder& magazine_folder() {
  // The lambda extends a copy, so issue_folder() itself stays without section sizes and article
  // keys, whichever of the two functions is called first.
  static const hosts::start::ProgramFolder folder = [] {
    hosts::start::ProgramFolder with_articles = issue_folder();
    with_articles.section_sizes = section_sizes;
    with_articles.article_keys = keys_to_article;
    return with_articles;
  }();
  return folder;
}
