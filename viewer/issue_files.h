// The issue data files and the one line buffer that holds a chunk of them.
#pragma once

#include <cstdint>

// brolik.fnt, then brl1.dat ... brl8.dat: issue file f is entry f + 1. No directory: the viewer
// looks in the current directory.
extern const char* const issue_files[9];

// The text of the loaded chunk, and the offset of each of its lines in it; both null until a
// chunk is loaded.
extern char* line_text;
extern std::uint16_t* line_offsets;

// Lines the callers read without looking at the count: the menu's descriptions reach line 191 of
// chunk 4, the authors' pages line 299 of chunk 5. load_chunk always indexes at least this many.
const std::uint16_t lines_always_indexed = 300;

// Loads chunk `chunk` of issue file `file` (0-7) into the line buffer, freeing the previous
// chunk, and returns the chunk's line count as its header gives it (0 when there is no header).
// Line i is the string at line_text + line_offsets[i]; every line up to the count, and at least
// up to lines_always_indexed - 1, is a NUL-terminated string, empty where the file has none.
std::uint16_t load_chunk(std::uint8_t file, std::uint8_t chunk);

// Line i of the loaded chunk.
inline const char* issue_line(std::uint16_t i) { return line_text + line_offsets[i]; }
