/*
 * Picks the folder a program runs in, makes it the current directory and prints what the folder's
 * check finds there. The marker file matters only in the search for a default; a folder named by
 * the user is entered without looking for it. Problems found by the check do not stop the start.
 */
#include "hosts/start/program_folder.h"

#include <unistd.h>

#include <cstdio>
#include <system_error>

namespace hosts::start {

namespace fs = std::filesystem;

namespace {

bool holds_marker(const ProgramFolder& folder, const fs::path& at) {
  // With an error code, a folder that cannot be looked into counts as lacking the marker instead
  // of throwing.
  std::error_code ec;
  return fs::is_regular_file(at / folder.marker, ec);
}

}  // namespace

std::vector<fs::path> installed_folders(const ProgramFolder& folder, const fs::path& exe) {
  if (exe.empty()) return {};
  // For /usr/bin/x this is /usr, so "share/NAME" becomes /usr/share/NAME.
  const fs::path above = exe.parent_path().parent_path();
  std::vector<fs::path> out;
  for (const char* beside : folder.installed) out.push_back(above / beside);
  return out;
}

std::optional<fs::path> default_folder(const ProgramFolder& folder, const fs::path& cwd, const fs::path& exe) {
  if (holds_marker(folder, cwd)) return cwd;
  for (const fs::path& at : installed_folders(folder, exe))
    if (holds_marker(folder, at)) return at;
  return std::nullopt;
}

fs::path executable_path() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe;
}

bool enter_program_folder(const ProgramFolder& folder, const std::string& name, const char* given) {
  std::error_code ec;
  std::optional<fs::path> target;
  if (given) {
    target = fs::path(given);
  } else {
    target = default_folder(folder, fs::current_path(ec), executable_path());
  }
  if (target && ::chdir(target->c_str()) != 0) {
    std::fprintf(stderr, "%s: nie można otworzyć folderu %s\n", name.c_str(), target->c_str());
    return false;
  }
  // Read after the change of directory, so a relative `given` still reaches the check as a full
  // path.
  const fs::path here = fs::current_path(ec);
  for (const std::string& line : folder.check(ec ? "." : here.string()))
    std::fprintf(stderr, "%s: %s\n", name.c_str(), line.c_str());
  return true;
}

}  // namespace hosts::start
