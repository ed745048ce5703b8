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
