// data/contents.h
#pragma once
#include <cstdint>

// The table of contents and the status lines, compiled into the viewer. The build makes
// them from the contents.txt (tools/make_contents), so their sizes are the issue's: eight
// sections, section_sizes[s] articles in section s, as many authors as it names.
// All strings are code page 852; status lines are tilde-marked for put_highlighted.
extern const char* const section_names[8];
extern const uint8_t section_sizes[8];
extern const char* const article_titles[];
extern const uint8_t article_authors[];
extern const char* const author_names[];
extern const char* const status_lines[4];
