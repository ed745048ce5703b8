// Where a viewer finds its issue: the folder named on its command line, else the current folder
// when it holds the issue, else the folder installed with the executable. The viewer then runs in
// that folder and reads its files by their bare names, as it always did.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace hosts::start {

// The folders an executable at `exe` looks at after the current one: ../share/brolik7 (an
// installed tree) and ../issue (the build tree), beside the folder `exe` is in.
std::vector<std::filesystem::path> installed_issue_folders(const std::filesystem::path& exe);

// The folder to use without an argument: `cwd` when it holds brl1.dat, else the first installed
// folder that does; none when none does.
std::optional<std::filesystem::path> default_issue_folder(const std::filesystem::path& cwd,
                                                          const std::filesystem::path& exe);

// This process's executable (from /proc/self/exe); empty where that cannot be read.
std::filesystem::path executable_path();

// What is wrong with the issue files in `folder`, one line each (in Polish, as the magazine
// speaks): a file missing, unreadable, or not laid out as the issue's. Empty when all is well.
std::vector<std::string> issue_file_problems(const std::filesystem::path& folder);

// The whole start: changes to `folder` when given, else to the default folder (staying where it
// is when there is none), and writes each problem with its files on standard error as
// "NAME: line". Returns false, after a line saying so, only when the given folder cannot be
// entered.
bool enter_issue_folder(const std::string& name, const char* folder);

}  // namespace hosts::start
