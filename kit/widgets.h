// The kit's remaining interactive pieces: the pick list with its highlight-bar chooser, the
// one-line text editor and the progress bar. Like the dialogs they are modal, read keys with
// read_key, and share the double frame and the XOR highlight.
#pragma once

#include <cstdint>

#include "kit/dos_memory.h"

class Window;

// --- Highlight-bar choice -------------------------------------------------------------------
// A bar over columns first..last of the row of the highlighted item (item 1 on row `top`), shown
// with `mask` while a key is read. Up and Down move it and wrap round at the ends, Home and End
// go to the first and last item; Left or Right returns 0; Enter and Esc (the key byte alone) return
// the highlighted item, and the caller tells them apart by key_code. `initial` is 1 to `count`.
std::uint8_t select_bar(std::uint8_t first, std::uint8_t last, std::uint8_t top, std::uint8_t count,
                        std::uint8_t initial, std::uint8_t mask);

// --- Pick list ------------------------------------------------------------------------------
struct PickNode : InDosMemory {
  const char* text;  // the item; not owned
  PickNode* next;    // none after the last
};

// A list of strings to choose from in a pop-up window. Built with `new (std::nothrow) PickList`
// (none when that fails) and destroyed with `delete`, which frees the nodes. The list owns its
// nodes, not the strings: the caller keeps them alive while the list exists.
class PickList : public InDosMemory {
 public:
  PickList();
  ~PickList();
  PickList(const PickList&) = delete;
  PickList& operator=(const PickList&) = delete;

  // Appends the string. A list holds at most 255 items; a further item, or one whose node cannot
  // be allocated, is not added.
  void add(const char* s);
  // Opens a double-framed window at (c, r), moved left and up as far as it takes to keep the items
  // inside columns 0-76 and rows 0-22, and lets the reader choose with select_bar. Returns the
  // chosen item, 1 to count, or 0 (Left or Right, an empty list, or no window to be had). The
  // window is gone when it returns.
  std::uint8_t choose(std::uint8_t c, std::uint8_t r);

  std::uint8_t count;   // items
  std::uint8_t widest;  // length of the longest item
  PickNode* head;       // first item, none when empty
  PickNode* cursor;     // for walking the list
  PickNode* tail;       // last item, found by add
};

// --- Line editor ----------------------------------------------------------------------------
// Edits the text in `buffer` in a field of `width` cells at (x, y) until Enter or Esc and returns
// the buffer: the text without trailing spaces, or the empty text after Esc. The buffer holds at
// least width + 1 bytes and an initial text of at most width characters; a width above 79 is 79.
// The cursor is the cell XORed with `mask`; while no key has been pressed yet the whole text and
// the cell after it are, and a first character, Backspace or Del replaces the offered text.
// Typing overwrites; Ins opens a space at the cursor, Del closes one up.
char* edit_line(std::uint8_t x, std::uint8_t y, std::uint8_t width, std::uint8_t mask, char* buffer);

// --- Progress bar ---------------------------------------------------------------------------
// A window at columns 28-52, rows 12-14, with a bar of 21 cells on row 13 that fills from the left
// and the percentage in its middle. Built with `new (std::nothrow) ProgressBar(total, title)` (none
// when that fails), destroyed with `delete`, which takes the window away.
class ProgressBar : public InDosMemory {
 public:
  ProgressBar(std::uint32_t total, const char* title);
  ~ProgressBar();
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  // Shows done / unit per cent, in text_attr, unless that is less than the percentage shown last:
  // the bar never moves back.
  void update(std::uint32_t done);

  std::uint32_t percent;  // last shown, 0 at construction
  std::uint32_t unit;     // total / 100
  Window* window;         // owned
};
