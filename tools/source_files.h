// The sources' files as the packer reads them: regular files of the sources' own folder, each of
// a size some source of an issue can have. The sources are packed into the issue, which is handed
// to its readers, so no other file of the machine may end up in it through a link; and a file far
// larger than any chunk holds is refused before it is read, not after.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace issue {

// The most a source file may hold: a chunk holds at most 65535 bytes of text, which take at most
// three times as many bytes as UTF-8 (with their line ends), so no source comes near it.
inline constexpr std::size_t source_file_limit = 1 << 20;

// The bytes of the source file `path` of the sources' folder `sources`; none, with `why` set
// ("missing", "a folder, not a file", "a link out of the sources' folder ...", "larger than ..."),
// when it cannot be had. A link is followed as long as it stays inside the folder.
std::optional<std::string> read_source_file(const std::filesystem::path& sources, const std::filesystem::path& path,
                                            std::string& why);

}  // namespace issue
