#include "tools/folder_files.h"

#include <fcntl.h>
#include <stdio.h>  // renameat2

#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

#include "base/host_file.h"

namespace issue {

namespace fs = std::filesystem;

namespace {

// A new file written beside its place (`part`), to be put in its place (`path`).
struct Change {
  const ExtraFile* file;
  fs::path part, path;
  bool had_old = false;  // a file stands in the place; once swapped it is under the part's name
  bool placed = false;
};

// Puts the part in its place. An old file is swapped out under the part's name in the same step
// (one rename of the file system's), so that it can be put back; no file is ever missing.
int place(Change& c) {
  if (::renameat2(AT_FDCWD, c.part.c_str(), AT_FDCWD, c.path.c_str(), c.had_old ? RENAME_EXCHANGE : RENAME_NOREPLACE) ==
      0)
    return 0;
  // A file system that cannot swap gets the plain rename: an old file it replaces cannot be put back.
  if (errno != EINVAL && errno != ENOSYS) return errno;
  if (std::rename(c.part.c_str(), c.path.c_str()) != 0) return errno;
  c.had_old = false;
  return 0;
}

// Takes back what was placed, the last first: an old file swapped back, a new one removed. Then
// no part is left. False, with the place told, when a file could not be put back.
bool take_back(std::vector<Change>& changes, std::ostream& err) {
  bool whole = true;
  std::error_code ec;
  for (auto c = changes.rbegin(); c != changes.rend(); ++c) {
    if (!c->placed) continue;
    const bool back = c->had_old
                          ? ::renameat2(AT_FDCWD, c->part.c_str(), AT_FDCWD, c->path.c_str(), RENAME_EXCHANGE) == 0
                          : fs::remove(c->path, ec);
    if (!back) {
      err << c->path.generic_string() << ": the file it had could not be put back: " << std::strerror(errno) << '\n';
      whole = false;
    }
  }
  for (const Change& c : changes) fs::remove(c.part, ec);
  return whole;
}

}  // namespace

Written write_all_or_none(const fs::path& dir, const std::vector<ExtraFile>& files, std::ostream& err) {
  std::error_code ec;
  fs::create_directories(dir, ec);

  // What stands in each place is looked at first: only a file, a link or nothing is replaced.
  std::vector<Change> changes;
  bool can = true;
  for (const ExtraFile& f : files) {
    const fs::path path = dir / f.name;
    const fs::file_status st = fs::symlink_status(path, ec);
    if (fs::exists(st) && !fs::is_regular_file(st) && !fs::is_symlink(st)) {
      err << path.generic_string() << ": cannot be replaced: "
          << (fs::is_directory(st) ? "a folder, not a file, is in its place"
                                   : "something other than a file is in its place")
          << '\n';
      can = false;
      continue;
    }
    // A file that already holds these bytes is left as it is (a larger one cannot).
    const std::optional<std::string> old = base::read_regular_file(path.string(), nullptr, f.bytes.size());
    if (old && *old == f.bytes) continue;
    fs::path part = path;
    part += ".part";
    changes.push_back({&f, part, path, fs::exists(st)});
  }
  if (!can) return Written::none;

  for (std::size_t i = 0; i < changes.size(); ++i) {
    const Change& c = changes[i];
    fs::remove(c.part, ec);  // a link left under the part's name is not written through
    std::ofstream out(c.part, std::ios::binary);
    out << c.file->bytes;
    out.close();
    if (!out) {
      err << c.path.generic_string() << ": cannot be replaced: " << c.part.filename().generic_string()
          << " cannot be written beside it\n";
      take_back(changes, err);
      return Written::none;
    }
  }

  for (Change& c : changes) {
    if (const int e = place(c); e != 0) {
      err << c.path.generic_string() << ": cannot be replaced: " << std::strerror(e) << '\n';
      return take_back(changes, err) ? Written::none : Written::some;
    }
    c.placed = true;
  }
  for (const Change& c : changes)
    if (c.had_old) fs::remove(c.part, ec);  // the old file, under the part's name now
  return Written::all;
}

}  // namespace issue
