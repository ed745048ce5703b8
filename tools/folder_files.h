// The issue folder's files written all or none: an issue is never left part old, part new.
#pragma once

#include <filesystem>
#include <ostream>
#include <vector>

#include "tools/issue_extras.h"

namespace issue {

enum class Written {
  all,   // every file holds its new bytes
  none,  // the folder keeps every file it had
  some,  // a file taken back could not be put back (told): the folder is mixed
};

// Puts `files` into `dir` (made when missing), all or none. Each new file is written beside its
// place first; only when all are written is each swapped into its place, and should one of those
// swaps fail, those done are swapped back. A file that already holds its bytes is left as it is.
// What stops it is told on `err` ("PATH: cannot be replaced: why").
Written write_all_or_none(const std::filesystem::path& dir, const std::vector<ExtraFile>& files, std::ostream& err);

}  // namespace issue
