// Left and Right: the settled contents of the well turn one cell under the piece, as if the well
// were a cylinder. The falling piece itself never moves sideways.
#include "viewer/game/rules.h"
#include "viewer/game/well.h"

std::uint8_t shift_allowed(std::uint8_t to_right) {
  for (std::uint8_t r = 0; r < well_depth; ++r)
    for (std::uint8_t c = 0; c < well_width; ++c) {
      if (cell_mark(c, r) != settled_mark) continue;
      // A neighbour beyond the edge never blocks: the piece never stands in cells 0 and 13.
      if (to_right && c + 1 < well_width && cell_mark(static_cast<std::uint8_t>(c + 1), r) == falling_mark) return 0;
      if (!to_right && c > 0 && cell_mark(static_cast<std::uint8_t>(c - 1), r) == falling_mark) return 0;
    }
  return 1;
}

namespace {

// Cell `from` into cell `to` of row r; a falling cell in `to` is left alone.
void move_cell(std::uint8_t from, std::uint8_t to, std::uint8_t r) {
  if (cell_mark(to, r) == falling_mark) return;
  if (cell_mark(from, r) == settled_mark) {
    text_attr = cell_attr(from, r);
    put_cell(to, r, settled_block);
  } else {
    put_cell(to, r, empty_block);  // empty or falling: the settled layer is empty there
  }
}

}  // namespace

void shift_well(std::uint8_t to_right) {
  if (!shift_allowed(to_right)) return;
  std::uint8_t wrap_from = to_right ? well_width - 1 : 0;
  std::uint8_t wrap_to = to_right ? 0 : well_width - 1;
  for (std::uint8_t r = 0; r < well_depth; ++r) {
    std::uint8_t wrap_mark = cell_mark(wrap_from, r);
    std::uint8_t wrap_attr = cell_attr(wrap_from, r);
    if (to_right)
      for (std::uint8_t c = well_width - 1; c-- > 0;) move_cell(c, static_cast<std::uint8_t>(c + 1), r);
    else
      for (std::uint8_t c = 1; c < well_width; ++c) move_cell(c, static_cast<std::uint8_t>(c - 1), r);
    if (wrap_mark == settled_mark) {
      text_attr = wrap_attr;
      put_cell(wrap_to, r, settled_block);
    } else {
      put_cell(wrap_to, r, empty_block);
    }
  }
}
