// The folder a program runs in: the one named on its command line, else the current folder when
// it holds the program's files, else a folder installed with the executable. The program then
// reads its files there by their bare names, as it always did. What the folder holds, where it
// is installed and how its files are checked is the program's to say (a ProgramFolder, handed
// over by the executable); the start only follows it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "hosts/start/article_link.h"

namespace hosts::start {

// What is wrong with a program's files in `folder`, one line each (as the program speaks); empty
// when all is well.
using FolderCheck = std::vector<std::string> (*)(const std::string& folder);

struct ProgramFolder {
  const char* name;    // what it is called in messages: "issue folder"
  const char* marker;  // a file of the folder: a folder that holds it is one
  // Where it may be beside an executable, from the folder above the executable's ("share/NAME").
  std::span<const char* const> installed;
  const char* about;        // the --help paragraph on FOLDER, ended by '\n'
  const char* option_help;  // what a command's folder option takes, for its --help
  FolderCheck check;
  // For a program of articles in sections: how many articles each section holds, and the keys a
  // reader types from the program's start to open the one a link names (KeyboardEvent.code
  // names). With both the start takes a link to an article (--article S.P, article_link.h);
  // without either, it refuses the option.
  std::span<const std::uint8_t> section_sizes = {};
  std::vector<std::string> (*article_keys)(const ArticleLink& link) = nullptr;
};

// The folders an executable at `exe` looks at after the current one: each of `folder.installed`
// under the folder above the one `exe` is in.
std::vector<std::filesystem::path> installed_folders(const ProgramFolder& folder, const std::filesystem::path& exe);

// The folder to use without an argument: `cwd` when it holds the marker, else the first installed
// folder that does; none when none does.
std::optional<std::filesystem::path> default_folder(const ProgramFolder& folder, const std::filesystem::path& cwd,
                                                    const std::filesystem::path& exe);

// This process's executable (from /proc/self/exe); empty where that cannot be read.
std::filesystem::path executable_path();

// The whole start: changes to `given` when there is one, else to the default folder (staying
// where it is when there is none), and writes each problem the folder's check finds as
// "NAME: line" on standard error. Returns false, after a line saying so, only when the given
// folder cannot be entered.
bool enter_program_folder(const ProgramFolder& folder, const std::string& name, const char* given);

}  // namespace hosts::start
