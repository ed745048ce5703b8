// Fixtures for the issue tools: a temporary folder (tests/support/temp_dir.h), and a small source tree that meets every
// limit, which a test changes in one place to break one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tools/compiled_contents.h"
#include "tools/issue_commands.h"
#include "tools/issue_sections.h"

namespace test {

namespace fs = std::filesystem;

inline std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void write_file(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

inline std::string two_digits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Relative path -> content of a source tree.
struct Tree {
  std::map<std::string, std::string> files;

  // The table of contents of the viewer's own, every article "sS/NN-a.txt" with its global index g
  // in its first description line and text, 300 authors' lines, a short help page.
  static Tree valid() {
    Tree t;
    t.files["contents.txt"] = issue::contents_text(issue::compiled_contents());
    int g = 0;
    for (int s = 0; s < issue::section_count; ++s)
      for (int k = 0; k < issue::section_size(s); ++k, ++g)
        t.files[article(s, k)] =
            "Opis " + std::to_string(g) + "\ndrugi wiersz\n\n---\nTekst " + std::to_string(g) + "\n";
    std::string authors;
    for (int i = 0; i < 300; ++i) authors += "autor " + std::to_string(i) + "\n";
    t.files["authors.txt"] = authors;
    t.files["help.txt"] = "Pomoc\n\nEsc - wyjście\n";
    return t;
  }

  // The file of article k (from 0) of section s (from 0).
  static std::string article(int s, int k) { return "s" + std::to_string(s + 1) + "/" + two_digits(k + 1) + "-a.txt"; }

  void write(const fs::path& dir) const {
    for (const auto& [name, bytes] : files) write_file(dir / name, bytes);
  }
};

// Bytes of noise, the same on every run.
inline std::string noise(std::size_t n) {
  std::string bytes(n, '\0');
  std::uint32_t x = 12345;
  for (char& c : bytes) {
    x = x * 1103515245u + 12345u;
    c = static_cast<char>(x >> 24);
  }
  return bytes;
}

inline std::string lines(int count, const std::string& line) {
  std::string out;
  for (int i = 0; i < count; ++i) out += line + "\n";
  return out;
}

struct Run {
  int status;
  std::string out, err;
};

inline Run pack(const fs::path& sources, const fs::path& out_dir) {
  std::ostringstream err;
  // The font of sources without one: the build's.
  int status = issue::pack_issue_command({sources.string(), out_dir.string()}, err, {BROLIK_ISSUE_DIR});
  return {status, "", err.str()};
}

inline Run dump(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  int status = issue::dump_issue_command(args, out, err);
  return {status, out.str(), err.str()};
}

}  // namespace test
