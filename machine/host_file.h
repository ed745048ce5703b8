// Files of the host as DOS knew them: a name either names a file of bytes or nothing. The readers
// of the programs and the tools open their input here, so that a named pipe, a device or a folder
// in place of a file counts as missing instead of blocking the open or a read for ever.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

namespace machine {

// `path` opened for reading ("rb") when it names a regular file; null otherwise (errno says why:
// EISDIR for a folder, ENODEV for a pipe, a device or a socket). The open itself never waits.
std::FILE* open_regular_file(const char* path);

// The whole of the regular file at `path`; none when it cannot be had, with `why` (when given)
// set to what is wrong in a few words: "missing", "a folder, not a file", "cannot be read
// (Permission denied)" ...
std::optional<std::string> read_regular_file(const std::string& path, std::string* why = nullptr);

}  // namespace machine
