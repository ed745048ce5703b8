#include "hosts/terminal/hang_watch.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace hosts::terminal {

std::optional<std::uint64_t> environment_hang_limit_us() {
  const char* v = std::getenv("BROLIK_HANG_SECONDS");
  if (!v || !*v || std::strlen(v) > 5) return default_hang_limit_us;
  unsigned long seconds = 0;
  for (const char* p = v; *p; ++p) {
    if (*p < '0' || *p > '9') return default_hang_limit_us;
    seconds = seconds * 10 + static_cast<unsigned long>(*p - '0');
  }
  if (seconds == 0) return std::nullopt;
  if (seconds > 86400) return default_hang_limit_us;
  return seconds * 1'000'000ull;
}

void HangWatch::answered(int count, std::uint64_t now_us) {
  if (count <= 0) return;
  ever_answered_ = true;
  last_answer_us_ = now_us;
  // An answer to a request already forgotten finds nothing to take away.
  for (; count > 0 && !owed_since_.empty(); --count) owed_since_.pop_front();
}

std::optional<std::uint64_t> HangWatch::deadline() const {
  if (!limit_us_ || !ever_answered_ || owed_since_.empty()) return std::nullopt;
  // Answers that keep coming, however late, say the terminal is still reading.
  return std::max(owed_since_.front(), last_answer_us_) + *limit_us_;
}

}  // namespace hosts::terminal
