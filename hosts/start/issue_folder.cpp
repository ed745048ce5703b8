#include "hosts/start/issue_folder.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <system_error>

#include "machine/host_file.h"

namespace host {

namespace fs = std::filesystem;

namespace {

const char* const font_file = "brolik.fnt";
const std::size_t font_size = 4096;  // 256 glyphs of 16 rows
// The viewer reaches chunks 0-255 of a file, each a 4-byte header and at most 65535 bytes of text:
// past that no byte is ever read, so a larger file is not one of the issue's.
const std::size_t largest_chunk_file = 256 * (4 + 65535);

bool holds_issue(const fs::path& folder) {
  std::error_code ec;
  return fs::is_regular_file(folder / "brl1.dat", ec);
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

std::vector<fs::path> installed_issue_folders(const fs::path& exe) {
  if (exe.empty()) return {};
  const fs::path above = exe.parent_path().parent_path();
  return {above / "share" / "brolik7", above / "issue"};
}

std::optional<fs::path> default_issue_folder(const fs::path& cwd, const fs::path& exe) {
  if (holds_issue(cwd)) return cwd;
  for (const fs::path& folder : installed_issue_folders(exe))
    if (holds_issue(folder)) return folder;
  return std::nullopt;
}

fs::path executable_path() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe;
}

std::vector<std::string> issue_file_problems(const fs::path& folder) {
  std::vector<std::string> problems;
  std::vector<std::string> names{font_file};
  for (int n = 1; n <= 8; ++n) names.push_back("brl" + std::to_string(n) + ".dat");
  for (const std::string& name : names) {
    const fs::path path = folder / name;
    std::error_code ec;
    if (!fs::exists(path, ec)) {
      problems.push_back("brak pliku " + name + " w folderze " + folder.string());
      continue;
    }
    // Through the readers' helper, as the viewer opens them: a pipe, a device or a folder in a
    // file's place is refused at once, and nothing past what the viewer can use is read.
    const bool font = name == font_file;
    std::string why;
    const std::optional<std::string> bytes =
        machine::read_regular_file(path.string(), &why, font ? font_size : largest_chunk_file);
    // A font longer than its 256 glyphs loads as well as one of their size (the rest is never
    // read); a data file longer than the viewer can reach is not the issue's.
    const bool too_large = !bytes && why.rfind("larger than", 0) == 0;
    if (too_large && font) continue;
    if (!bytes && !too_large) {
      problems.push_back("nie można odczytać pliku " + path.string());
    } else if (too_large || (font ? bytes->size() < font_size : !is_chunk_file(*bytes))) {
      problems.push_back("plik " + path.string() + " nie jest plikiem tego numeru (uszkodzony lub obcy)");
    }
  }
  return problems;
}

bool enter_issue_folder(const std::string& name, const char* folder) {
  std::error_code ec;
  std::optional<fs::path> target;
  if (folder) {
    target = fs::path(folder);
  } else {
    target = default_issue_folder(fs::current_path(ec), executable_path());
  }
  if (target && ::chdir(target->c_str()) != 0) {
    std::fprintf(stderr, "%s: nie można otworzyć folderu %s\n", name.c_str(), target->c_str());
    return false;
  }
  const fs::path here = fs::current_path(ec);
  for (const std::string& line : issue_file_problems(ec ? fs::path(".") : here))
    std::fprintf(stderr, "%s: %s\n", name.c_str(), line.c_str());
  return true;
}

}  // namespace host
