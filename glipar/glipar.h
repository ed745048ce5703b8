// The font installer: puts the eighteen Polish letters into the character generator at the code
// points of one of four code pages, chosen by the first letter on the command line.
#pragma once

#include <cstdint>

// Loads the 18 polish_glyphs at the code points of code_rows row `row` (1-4), one glyph a call.
void install_code_page(std::uint8_t row);

// The original's main routine: the banner, then the usage text or the confirmation, then the
// glyphs. The exit code is 0 whatever was asked.
int glipar_main(int argc, char** argv);
