// The confirm dialog, the scroll bar and the message box. The dialogs are modal: they read keys
// with read_key, share the double frame and the 0x77 highlight, and destroy their window before
// they return, so the screen is as before.
#pragma once

#include <cstdint>

#include "kit/dos_memory.h"

// The yes/no question: message, "Na pewno?" and "TAK        NIE" in a window on rows 9-14.
// Left/Right flip the choice, Enter takes it, T/t answer yes, N/n and Esc answer no.
// Returns 1 for TAK, 0 for NIE; leaves text_attr at 0x07.
std::uint8_t confirm(const char* message);

// The kit's standard scroll-bar characters, in ScrollBar::chars order: thumb, track, top end,
// bottom end, left end, right end.
extern const std::uint8_t scroll_bar_chars[6];

// A bar of length n covers n + 1 cells: an end character on the first and the last, the track
// between them and the thumb on one track cell. It writes characters only; the cells keep their
// attributes. Made with new (std::nothrow) ScrollBar(...) (none when that fails); deleting it
// leaves the bar on the screen.
class ScrollBar : public InDosMemory {
 public:
  // Draws the bar with the thumb on the first track cell. orientation 0: vertical, downwards
  // from (c, r); anything else: horizontal, rightwards.
  ScrollBar(std::uint8_t c, std::uint8_t r, std::uint8_t length, std::int32_t positions, std::uint16_t orientation,
            const std::uint8_t* characters);

  // Clamps p to 0..max_pos and moves the thumb: position 0 on the first track cell, max_pos on
  // the last. Rewrites two cells.
  void set_position(std::int32_t p);

  std::int32_t max_pos;      // positions - 1
  std::int32_t pos;          // current position
  std::uint8_t chars[6];     // thumb, track, top end, bottom end, left end, right end
  std::uint16_t horizontal;  // 0: vertical
  std::int32_t thumb;        // the thumb's distance from the bar's first cell
  std::uint32_t col;         // the bar's first cell
  std::uint32_t row;
  std::int32_t span;  // length - 2
};

// Shows the lines (up to the first empty one) in a double-framed box with the title, centred on
// the screen, in attribute attr, each aligned with the letter ('l', 'c' or 'r'); returns after
// one key. Leaves text_attr at attr.
void message_box_lines(std::uint8_t attr, char align, const char* title, const char* const* lines);

template <typename... Lines>
void message_box(std::uint8_t attr, char align, const char* title, const Lines*... lines) {
  // The list always ends with an empty string, so the walk stops inside it.
  const char* list[] = {lines..., ""};
  message_box_lines(attr, align, title, list);
}
