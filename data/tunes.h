// KWADRO's four tunes: frequencies in Hz, each list ended by a 0. Every note lasts 50 ms.
#pragma once

#include <cstdint>

extern const std::uint16_t tune_landed[3];    // a piece comes to rest
extern const std::uint16_t tune_rows[6];      // one or more full rows removed
extern const std::uint16_t tune_bonus[10];    // every 100th row
extern const std::uint16_t tune_speedup[10];  // every 100th piece
