#include "hosts/start/issue_files_check.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <optional>

namespace host {

namespace {

const char* const font_file = "brolik.fnt";
const std::size_t font_size = 4096;  // 256 glyphs of 16 rows

// The whole file, or none when it cannot be read.
std::optional<std::string> read_all(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return std::nullopt;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return std::nullopt;
  std::string bytes;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return std::nullopt;
  return bytes;
}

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
    const std::optional<std::string> bytes = read_all(path);
    if (!bytes) {
      problems.push_back("nie można odczytać pliku " + path);
    } else if (name == font_file ? bytes->size() < font_size : !is_chunk_file(*bytes)) {
      problems.push_back("plik " + path + " nie jest plikiem tego numeru (uszkodzony lub obcy)");
    }
  }
  return problems;
}

}  // namespace host
