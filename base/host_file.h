// Files of the host as DOS knew them: a name either names a file of bytes or nothing. The readers
// of the programs and the tools open their input here, so that a named pipe, a device or a folder
// in place of a file counts as missing instead of blocking the open or a read for ever.
#pragma once

#include <cstddef>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>

namespace base {

// `path` opened for reading ("rb") when it names a regular file; null otherwise (errno says why:
// EISDIR for a folder, ENODEV for a pipe, a device or a socket). The open itself never waits.
std::FILE* open_regular_file(const char* path);

// The whole of the regular file at `path`; none when it cannot be had, with `why` (when given)
// set to what is wrong in a few words: "missing", "a folder, not a file", "cannot be read
// (Permission denied)", "larger than 4096 bytes" ... A reader passes as `limit` the most it can
// use, so that a huge file (or one that grows while it is read) is refused after reading at most
// `limit` and one buffer more instead of filling the memory.
std::optional<std::string> read_regular_file(const std::string& path, std::string* why = nullptr,
                                             std::size_t limit = std::numeric_limits<std::size_t>::max());

}  // namespace base
