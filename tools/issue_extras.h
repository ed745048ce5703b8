// The files an issue folder holds beside brl1.dat ... brl8.dat: the font brolik.fnt (the sources'
// own, else the one installed with the tools), and the palette (.pal) and picture (.gfx) files of
// the sources for the kit's palette and picture readers. Each is checked before any is written.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/issue_lines.h"

namespace issue {

// 256 glyphs of 16 rows.
inline constexpr std::size_t font_file_size = 4096;

struct ExtraFile {
  std::string name;  // in the issue folder
  std::string bytes;
};

// brolik.fnt and the .pal and .gfx files of `dir`, checked; what is wrong goes to `problems`.
// Without a brolik.fnt in `dir` the font is the first brolik.fnt of `font_folders`.
std::vector<ExtraFile> read_extras(const std::filesystem::path& dir,
                                   const std::vector<std::filesystem::path>& font_folders,
                                   std::vector<Problem>& problems);

// Whether a file of an issue folder is a palette (.pal) or picture (.gfx), which the kit's readers
// read and the viewer never does.
bool kit_file(const std::string& name);

// What is wrong with a palette file (a byte N, then N + 1 triples of 6-bit red, green, blue), or
// nothing.
std::string palette_problem(const std::string& bytes);
// What is wrong with a picture file (the kit's Gfx files: every image record whole), or nothing.
std::string picture_problem(const std::string& bytes);

}  // namespace issue
