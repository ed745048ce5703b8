/*
 * Appends one text line per keyboard event to the file named by BROLIK_KEY_LOG, flushing each line
 * at once; when the variable is unset or empty, or the file cannot be opened, recording does
 * nothing.
 */
#include "machine/frontends/sdl/key_log.h"

#include <cstdlib>

namespace machine::sdl {

KeyLog::KeyLog() {
  const char* path = std::getenv("BROLIK_KEY_LOG");
  if (path && *path) file_.reset(std::fopen(path, "a"));
}

void KeyLog::record(std::uint64_t t_us, const SDL_KeyboardEvent& key) {
  if (!file_) return;
  std::fprintf(file_.get(), "%llu %s %d %s%s\n", static_cast<unsigned long long>(t_us / 1000),
               key.state == SDL_PRESSED ? "down" : "up", static_cast<int>(key.keysym.scancode),
               SDL_GetScancodeName(key.keysym.scancode), key.repeat ? " repeat" : "");
  std::fflush(file_.get());
}

}  // namespace machine::sdl
