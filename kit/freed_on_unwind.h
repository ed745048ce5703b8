// An owner for a pop-up's heap objects while a key is awaited: when the run ends there (the
// frontend stops it, or Ctrl-C breaks it) the object is freed on the way out, as DOS took back a
// program's memory when it ended, and the screen is left as it was, as DOS left it. On the
// ordinary way out the program deletes the object itself; the owner then does nothing.
#pragma once

#include <exception>

#include "kit/windows.h"

// Frees without drawing: a window does not put back the cells it covers.
inline void free_unseen(Window* window) {
  if (!window) return;
  delete[] window->saved;
  window->saved = nullptr;
  delete window;
}

template <typename T>
inline void free_unseen(T* object) {
  delete object;
}

template <typename T>
class FreedOnUnwind {
 public:
  explicit FreedOnUnwind(T*& object) : object_(object), exceptions_(std::uncaught_exceptions()) {}
  ~FreedOnUnwind() {
    if (std::uncaught_exceptions() > exceptions_) {
      free_unseen(object_);
      object_ = nullptr;
    }
  }
  FreedOnUnwind(const FreedOnUnwind&) = delete;
  FreedOnUnwind& operator=(const FreedOnUnwind&) = delete;

 private:
  T*& object_;
  int exceptions_;
};
