// Waiting on a real terminal, window or process that a test started: the condition polled on the
// wall clock within a generous bound, never a fixed sleep standing in for it.
#pragma once

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

namespace test {

// True as soon as `ok` holds; false once `limit` has passed without it. `step` apart.
inline bool poll_until(const std::function<bool()>& ok, std::chrono::milliseconds limit,
                       std::chrono::milliseconds step) {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (ok()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(step);
  }
}

// What a child wrote to a file (its standard output or error), whole; empty when there is none.
inline std::string file_text(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// What a descriptor in non-blocking mode (a pty's master side) holds now, read without waiting.
inline std::string available_bytes(int fd) {
  std::string out;
  char buf[65536];
  ssize_t n;
  while ((n = ::read(fd, buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
  return out;
}

}  // namespace test
