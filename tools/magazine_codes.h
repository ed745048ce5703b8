// The codes of code page 852 that brolik.fnt draws with the magazine's own shapes instead of their
// letters and signs: a text may not use them, and the font builder draws them by hand.
#pragma once

#include <vector>

namespace tools {

// The codes the viewer draws with shapes of its own, and what each range is for.
struct MagazineCodes {
  int first, last;
  const char* what;
};
extern const std::vector<MagazineCodes> magazine_codes;
bool is_magazine_code(int code);
// The range a magazine code belongs to, or null.
const MagazineCodes* magazine_code(int code);

}  // namespace tools
