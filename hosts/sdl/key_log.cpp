/*
 * Appends each key event to the file named by the environment, or does nothing when no file is
 * open.
 */
#include "hosts/sdl/key_log.h"

#include <chrono>
#include <cstdlib>

namespace hosts::sdl {

KeyLog::KeyLog() {
  const char* path = std::getenv("BROLIK_KEY_LOG");
  if (path && *path) file_.reset(std::fopen(path, "a"));
}

void KeyLog::record(std::uint64_t t_us, const SDL_KeyboardEvent& key) {
  if (!file_) return;
  // Taken at the time of the call, not from the event's own timestamp.
  const auto host_ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  std::fprintf(file_.get(), "%llu %lld %s %d %s%s\n", static_cast<unsigned long long>(t_us / 1000),
               static_cast<long long>(host_ms), key.state == SDL_PRESSED ? "down" : "up",
               static_cast<int>(key.keysym.scancode), SDL_GetScancodeName(key.keysym.scancode),
               key.repeat ? " repeat" : "");
  // Flushed per line, so another program can read the event while this one runs.
  std::fflush(file_.get());
}

}  // namespace hosts::sdl
