// Full rows: removal, the row points and the bonus at every 100th row.
#include "data/tunes.h"
#include "viewer/game/rules.h"
#include "viewer/game/well.h"

namespace {

// Well row `from` into well row `to`: all 28 screen columns, character and attribute.
void copy_row(std::uint8_t from, std::uint8_t to) {
  for (std::uint8_t x = 0; x < 2 * well_width; ++x) {
    std::uint8_t column = static_cast<std::uint8_t>(well_left + x);
    text_attr = get_attr(column, cell_row(from));
    put_char(column, cell_row(to), get_char(column, cell_row(from)));
  }
}

// Rows 0 to j - 1 one row down over row j. Row 0 is not cleared: it stays and stands in row 1
// as well.
void drop_rows_onto(std::uint8_t j) {
  for (std::uint8_t n = j; n > 0; --n) copy_row(static_cast<std::uint8_t>(n - 1), n);
}

// Points for the rows of one scan, by their number.
const std::uint16_t row_points[5] = {0, 10, 50, 100, 200};

std::uint8_t row_full(std::uint8_t r) {
  // Anything but a blank counts as filled.
  for (std::uint8_t c = 0; c < well_width; ++c)
    if (cell_mark(c, r) == empty_mark) return 0;
  return 1;
}

}  // namespace

void row_bonus() {
  // The six bottom rows drop out of the well; rows 0-6 end up as copies of the former row 0.
  for (std::uint8_t i = 0; i < 6; ++i) drop_rows_onto(well_depth - 1);
  play_tune(tune_bonus);
  score = static_cast<std::uint16_t>(score + 1000);
}

void clear_full_rows() {
  std::uint8_t count = 0;
  // The scan goes on over the well as it stands after each removal, so a full row that the
  // bonus has moved further down is met, and counted, once more.
  for (std::uint8_t j = 0; j < well_depth; ++j) {
    if (!row_full(j)) continue;
    count = static_cast<std::uint8_t>(count + 1);
    lines = static_cast<std::uint16_t>(lines + 1);
    if (lines % 100 == 0) row_bonus();
    drop_rows_onto(j);
  }
  if (count > 0) play_tune(tune_rows);
  // A scan can count more than four rows after a bonus: those add no row points.
  if (count <= 4) score = static_cast<std::uint16_t>(score + row_points[count]);
}
