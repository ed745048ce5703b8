/*
 * Defines the cycle: six consecutive codes, 128 to 133, then a space.
 */
#include "data/background_pattern.h"

const std::uint8_t background_pattern[7] = {128, 129, 130, 131, 132, 133, 32};
