#include "viewer/start/issue_files_check.h"

#include <sys/stat.h>

#include <cstdint>
#include <optional>

#include "base/host_file.h"
#include "formats/issue_file.h"
#include "viewer/issue_files.h"

namespace {

const std::size_t font_size = 4096;  // 256 glyphs of 16 rows

}  // namespace

std::vector<std::string> issue_file_problems(const std::string& folder) {
  std::vector<std::string> problems;
  for (int f = 0; f < 9; ++f) {
    const char* name = issue_files[f];
    const std::string path = folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
      problems.push_back(std::string("brak pliku ") + name + " w folderze " + folder);
      continue;
    }
    // Through the readers' helper, as the viewer opens them: a pipe, a device or a folder in a
    // file's place is refused at once, and nothing past what the viewer can use is read.
    const bool font = f == 0;
    std::string why;
    const std::optional<std::string> bytes =
        base::read_regular_file(path, &why, font ? font_size : issue::largest_file);
    // A font longer than its 256 glyphs loads as well as one of their size (the rest is never
    // read); a data file longer than the viewer can reach is not the issue's.
    const bool too_large = !bytes && why.rfind("larger than", 0) == 0;
    if (too_large && font) continue;
    if (!bytes && !too_large) {
      problems.push_back("nie można odczytać pliku " + path);
    } else if (too_large || (font ? bytes->size() < font_size : !issue::is_chunk_run(*bytes))) {
      problems.push_back("plik " + path + " nie jest plikiem tego numeru (uszkodzony lub obcy)");
    }
  }
  return problems;
}
