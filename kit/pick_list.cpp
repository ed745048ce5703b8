#include <cstring>
#include <new>

#include "kit/cells.h"
#include "kit/widgets.h"
#include "kit/windows.h"

PickList::PickList() : count(0), widest(0), head(nullptr), cursor(nullptr), tail(nullptr) {}

PickList::~PickList() {
  while (head) {
    cursor = head;
    head = head->next;
    delete cursor;
  }
}

void PickList::add(const char* s) {
  // At the 256th item the original's 8-bit count wrapped to 0 and lost the list; a full list takes no more.
  if (count == 255) return;
  if (count != 0)
    for (tail = head; tail->next; tail = tail->next) {
    }
  PickNode* node = new (std::nothrow) PickNode;
  // The original stored through the node it did not get; without one the item is not added.
  if (!node) return;
  node->text = s;
  node->next = nullptr;
  if (count == 0)
    head = node;
  else
    tail->next = node;
  count = static_cast<std::uint8_t>(count + 1);
  std::size_t length = std::strlen(s);
  if (length > widest) widest = static_cast<std::uint8_t>(length);
}

std::uint8_t PickList::choose(std::uint8_t c, std::uint8_t r) {
  // The original answered Enter on an empty list with item 1, which is not there; it returns 0 at once.
  if (count == 0) return 0;
  if (c + widest > 76) c = static_cast<std::uint8_t>(76 - widest);
  if (r + count > 23) r = static_cast<std::uint8_t>(23 - count);
  Window* window = new (std::nothrow)
      Window(c, r, static_cast<std::uint8_t>(widest + 4), static_cast<std::uint8_t>(count + 2), 0x07, 2, "");
  // The original wrote the items through a window it did not get and left them; without one nothing is chosen.
  if (!window || !window->saved) {
    delete window;
    return 0;
  }
  cursor = head;
  for (int i = 1; i <= count; ++i) {
    put_string(static_cast<std::uint8_t>(c + 2), static_cast<std::uint8_t>(r + i), cursor->text);
    cursor = cursor->next;
  }
  std::uint8_t chosen = select_bar(static_cast<std::uint8_t>(c + 1), static_cast<std::uint8_t>(c + widest + 2),
                                   static_cast<std::uint8_t>(r + 1), count, 1, 0x77);
  delete window;
  return chosen;
}
