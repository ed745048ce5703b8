#include "data/tunes.h"

const std::uint16_t tune_landed[3] = {397, 1060, 0};
const std::uint16_t tune_rows[6] = {530, 947, 631, 669, 530, 0};
// The last note is 256, not the 265 the tune starts on: the original's table says so.
const std::uint16_t tune_bonus[10] = {265, 335, 397, 530, 669, 530, 397, 335, 256, 0};
const std::uint16_t tune_speedup[10] = {265, 335, 397, 530, 669, 794, 1060, 1339, 1587, 0};
