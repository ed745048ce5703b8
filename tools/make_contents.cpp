// Build step: the viewer's compiled-in table of contents (data/contents.h), made from the issue's
// contents.txt after checking it against what the menu has room for.
//
//   make_contents CONTENTS.txt OUT.cpp
//
// With any problem it tells each as FILE:LINE: what, and writes nothing.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <vector>

#include "tools/issue_contents.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_contents CONTENTS.txt OUT.cpp\n";
    return 2;
  }
  std::vector<issue::Problem> problems;
  issue::Contents contents = issue::read_contents(argv[1], problems);
  if (!problems.empty()) {
    for (const issue::Problem& p : problems) std::cerr << issue::describe(p) << '\n';
    std::cerr << "make_contents: " << problems.size() << (problems.size() == 1 ? " problem" : " problems")
              << ", no table of contents written\n";
    return 1;
  }
  // Written under another name and renamed, so a failed build leaves no half-written file.
  std::filesystem::path out = argv[2], part = out;
  part += ".part";
  {
    std::ofstream f(part, std::ios::binary);
    f << issue::contents_tables(contents);
    if (!f) {
      std::cerr << "make_contents: " << part.string() << ": cannot write\n";
      return 1;
    }
  }
  std::error_code ec;
  std::filesystem::rename(part, out, ec);
  if (ec) {
    std::cerr << "make_contents: " << out.string() << ": " << ec.message() << '\n';
    return 1;
  }
  return 0;
}
