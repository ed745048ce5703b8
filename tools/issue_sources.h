// The issue's texts as UTF-8 sources, and the eight issue files made of them.
//
// The source tree:
//   contents.txt   the table of contents (tools/issue_contents.h), compiled into the viewer
//   s1/ ... s8/    one file per article of sections 0-7, taken in the order of their names (any
//                  name ending in .txt): three description lines, a line "---", the article's lines
//   authors.txt    the authors' pages, line by line
//   help.txt       the help page
// Every line ends with a newline; the newline of the last line adds no empty line.
//
// The issue files: brlS.dat chunk k is article k of section S-1; brl1.dat goes on after the
// articles of section 0 (and empty chunks up to chunk 4, when it has fewer than four) with the descriptions (three
// lines per article, in global article order), the authors' pages and the help page.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/issue_file.h"
#include "tools/issue_contents.h"
#include "tools/issue_lines.h"
#include "tools/issue_sections.h"
#include "tools/source_files.h"

namespace issue {

// What the screens have room for, in characters: the reader's text area (columns 3-78), the
// menu's description box (columns 5-60), the help box (columns 5-76, rows 3-22) and the authors'
// pages (columns 1-79; lines 0-299 make the twelve pages).
inline constexpr std::size_t article_width = 76;
inline constexpr std::size_t description_width = 56;
inline constexpr std::size_t help_width = 72;
inline constexpr std::size_t authors_width = 79;
inline constexpr std::size_t description_lines = 3;
inline constexpr std::size_t authors_min_lines = 300;
inline constexpr std::size_t help_max_lines = 20;

struct Article {
  std::array<std::string, description_lines> description;  // code page 852
  Lines text;
};

struct Issue {
  Contents contents;
  std::array<std::vector<Article>, section_count> sections;
  Lines authors;
  Lines help;
};

// Reads the source tree under `dir`, checking every limit the screens rely on; appends what is
// wrong to `problems`. The issue is only good to pack when no problem was found.
Issue read_sources(const std::filesystem::path& dir, std::vector<Problem>& problems);

// The eight issue files, brl1.dat first, of an issue that passed the checks.
std::array<std::string, section_count> pack(const Issue& issue);

// The issue as the viewer reads the eight files (an article is chunk k of its section's file, the
// shared chunks follow section 0's articles). Appends to `notes` whatever of the files this
// leaves out or changes, so that packing the issue again would not give back the same bytes.
Issue unpack(const std::array<IssueFile, section_count>& files, std::vector<std::string>& notes);

// Writes the issue as a source tree (its table of contents too) into `dir`, which must be new or empty; the article
// files are named 01.txt, 02.txt, ... Throws std::runtime_error when it cannot.
void write_sources(const Issue& issue, const std::filesystem::path& dir);

// The issue file of section s: brl1.dat ... brl8.dat.
std::string issue_file_name(int s);

// How many chunks of section s's file the viewer reads: one an article, and in brl1.dat the
// descriptions, the authors' page and the help page after them.
std::size_t chunks_read(int s);

}  // namespace issue
