/*
 * Settles which folder holds the issue, makes it the working directory and then prints what is
 * wrong with its files. Only a failed change of folder stops the start; bad or missing files are
 * reported and the run goes on.
 */
#include "hosts/start/issue_folder.h"

#include <unistd.h>

#include <cstdio>
#include <system_error>

#include "hosts/start/issue_files_check.h"

namespace hosts::start {

namespace fs = std::filesystem;

namespace {

bool holds_issue(const fs::path& folder) {
  // With an error code given, a folder that cannot be examined counts as not holding the issue
  // instead of throwing.
  std::error_code ec;
  return fs::is_regular_file(folder / "brl1.dat", ec);
}

}  // namespace

std::vector<fs::path> installed_issue_folders(const fs::path& exe) {
  if (exe.empty()) return {};
  // Two steps up from the program: /usr/bin/x looks in /usr/share/brolik7, then /usr/issue.
  const fs::path above = exe.parent_path().parent_path();
  return {above / "share" / "brolik7", above / "issue"};
}

std::optional<fs::path> default_issue_folder(const fs::path& cwd, const fs::path& exe) {
  if (holds_issue(cwd)) return cwd;
  for (const fs::path& folder : installed_issue_folders(exe))
    if (holds_issue(folder)) return folder;
  return std::nullopt;
}

fs::path executable_path() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe;
}

std::vector<std::string> issue_file_problems(const fs::path& folder) {
  return issue_file_problems_in(folder.string());
}

bool enter_issue_folder(const std::string& name, const char* folder) {
  std::error_code ec;
  std::optional<fs::path> target;
  if (folder) {
    target = fs::path(folder);
  } else {
    target = default_issue_folder(fs::current_path(ec), executable_path());
  }
  // With no folder found the process stays where it is, and the check below reports the files
  // missing there.
  if (target && ::chdir(target->c_str()) != 0) {
    std::fprintf(stderr, "%s: nie można otworzyć folderu %s\n", name.c_str(), target->c_str());
    return false;
  }
  const fs::path here = fs::current_path(ec);
  for (const std::string& line : issue_file_problems(ec ? fs::path(".") : here))
    std::fprintf(stderr, "%s: %s\n", name.c_str(), line.c_str());
  return true;
}

}  // namespace hosts::start
