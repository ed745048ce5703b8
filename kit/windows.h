// Frame styles and pop-up windows: framed boxes, and windows that save the cells they cover and
// put them back when destroyed, so that a pop-up leaves the screen as it found it.
#pragma once

#include <cstdint>

#include "kit/dos_memory.h"

// Five styles, numbered 1 to 5 (style s is row s - 1), of six character bytes each: top-left,
// bottom-left, top-right, bottom-right corner, vertical side, horizontal side.
//   1 single line, 2 double line, 3 single sides with double top and bottom,
//   4 double sides with single top and bottom, 5 solid block.
// Callers pass a style from 1 to 5.
extern const std::uint8_t frame_styles[5][6];

// Inclusive corners; everything in text_attr. The sides run their full length first and the
// corners overwrite their ends.
void draw_frame(std::uint8_t left, std::uint8_t top, std::uint8_t right, std::uint8_t bottom, std::uint8_t style);
// draw_frame, then the inside blanked with spaces in text_attr.
void draw_box(std::uint8_t left, std::uint8_t top, std::uint8_t right, std::uint8_t bottom, std::uint8_t style);

// A framed pop-up rectangle. Made with new (std::nothrow) Window(...) (none when that fails) and
// destroyed with delete, which puts back the cells it covered. Windows nest: one created over
// another must be destroyed first.
//
// When its cell image cannot be had the window draws nothing, writes nothing, does not move and
// restores nothing, so the screen stays as it was.
class Window : public InDosMemory {
 public:
  // Clipped to the screen: a window passing column 79 or row 24 is cut there. The place itself
  // must be on the screen. Frame, inside and title all take the attribute attr; text_attr is
  // not changed. The title goes on the top frame two columns right of the corner.
  Window(std::uint8_t c, std::uint8_t r, std::uint8_t w, std::uint8_t h, std::uint8_t attr, std::uint8_t style,
         const char* title);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Moves the window, contents and all; a place that would pass the right or bottom edge puts it
  // against that edge.
  void move_to(std::uint8_t c, std::uint8_t r);
  // Also stops at column 0 and row 0.
  void move_by(std::int8_t dx, std::int8_t dy);

  // (0, 0) is the top-left inside cell. Both write in text_attr and clip nothing.
  void write_at(std::uint8_t x, std::uint8_t y, const char* s);
  // 'l' from the left inside column, 'c' centred on col + width / 2, 'r' ending at the right
  // inside column; any other letter writes nothing.
  void write_line(char align, std::uint8_t line, const char* s);

  std::uint8_t col;     // left frame
  std::uint8_t row;     // top frame
  std::uint8_t width;   // both frame columns included
  std::uint8_t height;  // both frame rows included
  std::uint8_t* saved;  // cell image of what the window covers; owned
};
