#include "base/host_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace base {

std::FILE* open_regular_file(const char* path) {
  // O_NONBLOCK: opening a pipe with no writer would otherwise wait for one. It changes nothing
  // for a regular file, the only kind kept.
  int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    int e = S_ISDIR(st.st_mode) ? EISDIR : ENODEV;
    ::close(fd);
    errno = e;
    return nullptr;
  }
  std::FILE* f = ::fdopen(fd, "rb");
  if (!f) {
    int e = errno;
    ::close(fd);
    errno = e;
  }
  return f;
}

std::optional<std::string> read_regular_file(const std::string& path, std::string* why, std::size_t limit) {
  const auto fail = [why](std::string what) -> std::optional<std::string> {
    if (why) *why = std::move(what);
    return std::nullopt;
  };
  std::FILE* f = open_regular_file(path.c_str());
  if (!f) {
    if (errno == ENOENT) return fail("missing");
    if (errno == EISDIR) return fail("a folder, not a file");
    if (errno == ENODEV) return fail("not a regular file (a pipe, a device or a socket)");
    return fail(std::string("cannot be read (") + std::strerror(errno) + ")");
  }
  const std::string too_large = "larger than " + std::to_string(limit) + " bytes";
  struct stat st {};
  if (::fstat(::fileno(f), &st) == 0 && static_cast<std::uintmax_t>(st.st_size) > limit) {
    std::fclose(f);
    return fail(too_large);
  }
  // The size found is no promise: the file may grow while it is read, so the limit holds here too.
  std::string bytes;
  char buffer[65536];
  std::size_t got;
  while (bytes.size() <= limit && (got = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, got);
  bool bad = std::ferror(f) != 0;
  int e = errno;
  std::fclose(f);
  if (bad) return fail(std::string("cannot be read (") + std::strerror(e) + ")");
  if (bytes.size() > limit) return fail(too_large);
  return bytes;
}

}  // namespace base
