#include <cstring>
#include <new>

#include "kit/cells.h"
#include "kit/keys.h"
#include "kit/widgets.h"
#include "kit/windows.h"

namespace {

const std::uint8_t bar_row = 13, bar_first = 30, bar_last = 50;
// The window's last inside column: the bar's cells from 105 % on reach it, and stop there.
const std::uint8_t inside_last = 51;

bool drawn(const ProgressBar& bar) { return bar.window && bar.window->saved; }

}  // namespace

ProgressBar::ProgressBar(std::uint32_t total, const char* title) : percent(0), unit(total / 100), window(nullptr) {
  window = new (std::nothrow) Window(28, 12, 25, 3, 0x70, 2, title);
  // The original drew the bar through a window it did not get and left it there; without one nothing is drawn.
  if (!drawn(*this)) return;
  fill_chars(bar_first, bar_row, bar_last, bar_row, 0xB1);
}

ProgressBar::~ProgressBar() { delete window; }

void ProgressBar::update(std::uint32_t done) {
  // A total under 100 gives a unit of 0, by which the original divided; the amount then counts as the percentage.
  std::uint32_t q = done / (unit != 0 ? unit : 1);
  if (percent > q) return;
  percent = q;
  if (!drawn(*this)) return;
  // From 110 % the original filled over the frame and past the window (in 8 bits); the bar stops inside it.
  std::uint32_t last = bar_first + q / 5;
  if (last > inside_last) last = inside_last;
  fill_chars(bar_first, bar_row, static_cast<std::uint8_t>(last), bar_row, 0xDB);
  const char* text = number_text(q, 10, 0);
  put_string(static_cast<std::uint8_t>(41 - std::strlen(text)), bar_row, text);
  put_char(41, bar_row, '%');
}
