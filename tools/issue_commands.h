// The issue packer and dumper as functions, so that the tests run them as the build does.
#pragma once

#include <array>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "formats/issue_file.h"
#include "tools/issue_sections.h"

namespace issue {

// brl1.dat ... brl8.dat as read from a folder, each split into its chunks.
struct IssueFolder {
  std::array<std::string, section_count> bytes;
  std::array<IssueFile, section_count> files;
  bool readable = true;  // every file could be read
  bool sound = true;     // and none is damaged
};
// Reads the eight files, each no further than the viewer reads; tells on `err` each that cannot
// be read and what is wrong with each, in one line a file.
IssueFolder read_issue_folder(const std::filesystem::path& file_dir, std::ostream& err);

// pack_issue ISSUE_SOURCE_DIR OUT_DIR: checks the sources and writes brl1.dat ... brl8.dat into
// OUT_DIR with brolik.fnt (the sources' own, else the first of `font_folders`) and the palette and
// picture files of the sources, so that OUT_DIR opens in the viewer as it is; with any problem it
// writes nothing, tells each as "file:line: what (the limit)" and returns 1. 2 for a wrong command
// line. A table of contents other than the one compiled in is packed with a note that says so.
int pack_issue_command(const std::vector<std::string>& args, std::ostream& err,
                       const std::vector<std::filesystem::path>& font_folders = {});

// dump_issue FILE [CHUNK]: the file's chunks (each under a line with its number, text_size and
// line_count) or one chunk's lines, as UTF-8.
// dump_issue --tree FILE_DIR OUT_DIR: the source tree of brl1.dat ... brl8.dat, which packs back
// into the same files (checked: what would not come back is told).
// What is wrong with a damaged file is told in one line (its first fault and how many more).
// Returns 1 for a damaged file, one larger than the viewer reads, or a tree that would not pack
// back the same, 2 for a wrong command line.
int dump_issue_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace issue
