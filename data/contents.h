// data/contents.h
#pragma once
#include <cstdint>

// The table of contents and the status lines, compiled into the viewer.
// All strings are code page 852; status lines are tilde-marked for put_highlighted.
extern const char* const section_names[8];
extern const uint8_t section_sizes[8];
extern const char* const article_titles[64];
extern const uint8_t article_authors[64];
extern const char* const author_names[16];
extern const char* const status_lines[4];
