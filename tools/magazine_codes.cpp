/*
 * Keeps the code ranges in one table and finds a code by scanning it; the yes-or-no test uses the
 * same lookup, so the two can't disagree.
 */
#include "tools/magazine_codes.h"

#include <algorithm>

namespace tools {

// Both ends count and no ranges overlap: 171 lies between two entries and belongs to neither.
const std::vector<MagazineCodes> magazine_codes = {
    {128, 133, "background pattern"},
    {137, 137, "Left key symbol"},
    {138, 138, "Right key symbol"},
    {170, 170, "scroll bar bottom end"},
    {172, 172, "scroll bar top end"},
    {173, 173, "scroll bar thumb"},
    {174, 174, "scroll bar track"},
    {229, 230, "falling block, left and right half"},
    {231, 232, "settled block, left and right half"},
    {233, 248, "name picture piece"},
};

const MagazineCodes* magazine_code(int code) {
  auto at = std::find_if(magazine_codes.begin(), magazine_codes.end(),
                         [code](const MagazineCodes& m) { return code >= m.first && code <= m.last; });
  // Points into the table itself, so the caller must not free it.
  return at == magazine_codes.end() ? nullptr : &*at;
}

bool is_magazine_code(int code) { return magazine_code(code) != nullptr; }

}  // namespace tools
