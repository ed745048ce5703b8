// The background laid over rows 1-23: these seven characters as a cycle that runs on across row
// ends. The shapes of 128-133 come from the font in force (brolik.fnt draws them).
#pragma once

#include <cstdint>

extern const std::uint8_t background_pattern[7];
