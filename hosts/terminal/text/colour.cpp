/*
 * Converts DAC colours to what the terminal accepts: each channel is widened to 8 bits, then the
 * colour is passed on as 24-bit or matched to the closer of one cube entry and one grey.
 */
#include "hosts/terminal/text/colour.h"

#include <cstdlib>

namespace hosts::terminal {

namespace {

constexpr std::uint8_t cube_levels[6] = {0, 95, 135, 175, 215, 255};

int nearest_cube_step(std::uint8_t v) {
  int best = 0;
  // On a tie the lower step stays: 115 is 20 from both 95 and 135 and gives step 1.
  for (int i = 1; i < 6; ++i)
    if (std::abs(cube_levels[i] - v) < std::abs(cube_levels[best] - v)) best = i;
  return best;
}

int distance(int r1, int g1, int b1, int r2, int g2, int b2) {
  // Weighted towards green, as the eye is: enough to keep greys grey and fades smooth.
  return 2 * (r1 - r2) * (r1 - r2) + 4 * (g1 - g2) * (g1 - g2) + 3 * (b1 - b2) * (b1 - b2);
}

}  // namespace

std::uint8_t nearest_256(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  int cr = nearest_cube_step(r), cg = nearest_cube_step(g), cb = nearest_cube_step(b);
  int cube_index = 16 + 36 * cr + 6 * cg + cb;
  int cube_d = distance(r, g, b, cube_levels[cr], cube_levels[cg], cube_levels[cb]);
  // The grey ramp: 232 + k is 8 + 10k.
  int mean = (r + g + b) / 3;
  // Adding 5 rounds to the nearest grey: a mean of 12 gives k = 0, 13 gives 1.
  int k = mean < 8 ? 0 : (mean - 8 + 5) / 10;
  // A mean of 255 gives 25, but index 255 (k = 23) is the last.
  if (k > 23) k = 23;
  int grey = 8 + 10 * k;
  int grey_d = distance(r, g, b, grey, grey, grey);
  return static_cast<std::uint8_t>(grey_d < cube_d ? 232 + k : cube_index);
}

Colour terminal_colour_8bit(std::uint8_t r, std::uint8_t g, std::uint8_t b, const TerminalSetup& setup) {
  return setup.truecolor ? rgb_colour(r, g, b) : indexed_colour(nearest_256(r, g, b));
}

Colour terminal_colour(const machine::Rgb& dac, const TerminalSetup& setup) {
  return terminal_colour_8bit(machine::dac_to_8bit(dac.r), machine::dac_to_8bit(dac.g), machine::dac_to_8bit(dac.b),
                              setup);
}

}  // namespace hosts::terminal
