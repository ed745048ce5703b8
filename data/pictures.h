// The title screen's pictures and the background pattern.
#pragma once

#include <cstdint>

// The magazine's name in large letters: 10 rows of 60 characters from the font's pieces 233-248.
extern const char* const name_logo[10];
// The issue number: 8 rows of 29 characters of full and half blocks.
extern const char* const issue_logo[8];
// The background's cycle of seven characters.
extern const std::uint8_t background_pattern[7];
