// A log of the keys SDL reports, for tests and for finding out where a key went: where the
// environment's BROLIK_KEY_LOG names a file, each key press and release the host takes from
// SDL is appended to it as one line, at once, before it goes to the machine:
//
//   <machine ms> <host ms> down|up <SDL scancode> <key name>[ repeat]
//
// where the host's milliseconds are those of the calendar clock since 1970 (CLOCK_REALTIME), so
// that other programs' times can be set against them (the window benchmark does).
// Without BROLIK_KEY_LOG nothing is written.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <memory>

namespace hosts::sdl {

class KeyLog {
 public:
  KeyLog();  // opens the file BROLIK_KEY_LOG names, if any (for appending)

  void record(std::uint64_t t_us, const SDL_KeyboardEvent& key);

 private:
  struct Close {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, Close> file_;
};

}  // namespace hosts::sdl
