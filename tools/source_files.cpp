#include "tools/source_files.h"

#include <algorithm>

#include "base/host_file.h"

namespace issue {

namespace fs = std::filesystem;

namespace {

// Whether `path`, its links followed, lies inside `sources`. What cannot be resolved is left to
// the read to tell (a file that is missing is missing wherever it would be).
bool inside(const fs::path& sources, const fs::path& path) {
  std::error_code ec;
  const fs::path root = fs::canonical(sources, ec);
  if (ec) return true;
  const fs::path real = fs::weakly_canonical(path, ec);
  if (ec) return true;
  return std::mismatch(root.begin(), root.end(), real.begin(), real.end()).first == root.end();
}

}  // namespace

std::optional<std::string> read_source_file(const fs::path& sources, const fs::path& path, std::string& why) {
  if (!inside(sources, path)) {
    why = "a link out of the sources' folder (the issue is packed from its own files only)";
    return std::nullopt;
  }
  std::optional<std::string> bytes = base::read_regular_file(path.string(), &why, source_file_limit);
  if (!bytes && why.rfind("larger than", 0) == 0)
    why += " (no source of an issue is: a chunk holds at most 65535 bytes of text)";
  return bytes;
}

}  // namespace issue
