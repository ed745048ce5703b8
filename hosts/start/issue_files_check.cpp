#include "hosts/start/issue_files_check.h"

#include <sys/stat.h>

#include <cstdint>
#include <optional>

#include "base/host_file.h"

namespace hosts::start {

namespace {

const char* const font_file = "brolik.fnt";
const std::size_t font_size = 4096;  // 256 glyphs of 16 rows
// The viewer reaches chunks 0-255 of a file, each a 4-byte header and at most 65535 bytes of text:
// past that no byte is ever read, so a larger file is not one of the issue's.
const std::size_t largest_chunk_file = 256 * (4 + 65535);

// A data file is a run of chunks, each a 4-byte header (text size, line count) and its text,
// ending exactly at the last chunk's end.
bool is_chunk_file(const std::string& bytes) {
  std::size_t at = 0;
  int chunks = 0;
  while (at + 4 <= bytes.size()) {
    const std::size_t size = static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1]) << 8;
    at += 4 + size;
    ++chunks;
  }
  return chunks > 0 && at == bytes.size();
}

}  // namespace

std::vector<std::string> issue_file_problems_in(const std::string& folder) {
  std::vector<std::string> problems;
  std::vector<std::string> names{font_file};
  for (int n = 1; n <= 8; ++n) names.push_back("brl" + std::to_string(n) + ".dat");
  for (const std::string& name : names) {
    const std::string path = folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
      problems.push_back("brak pliku " + name + " w folderze " + folder);
      continue;
    }
    // Through the readers' helper, as the viewer opens them: a pipe, a device or a folder in a
    // file's place is refused at once, and nothing past what the viewer can use is read.
    const bool font = name == font_file;
    std::string why;
    const std::optional<std::string> bytes = base::read_regular_file(path, &why, font ? font_size : largest_chunk_file);
    // A font longer than its 256 glyphs loads as well as one of their size (the rest is never
    // read); a data file longer than the viewer can reach is not the issue's.
    const bool too_large = !bytes && why.rfind("larger than", 0) == 0;
    if (too_large && font) continue;
    if (!bytes && !too_large) {
      problems.push_back("nie można odczytać pliku " + path);
    } else if (too_large || (font ? bytes->size() < font_size : !is_chunk_file(*bytes))) {
      problems.push_back("plik " + path + " nie jest plikiem tego numeru (uszkodzony lub obcy)");
    }
  }
  return problems;
}

}  // namespace hosts::start
