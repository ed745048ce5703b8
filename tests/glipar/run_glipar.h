// Runs the installer's main routine with a command line, as the C start-up hands it over.
#pragma once

#include <string>
#include <vector>

#include "glipar/glipar.h"

namespace test {

// `args` are the words after the program's name.
inline int run_glipar(const std::vector<std::string>& args) {
  std::vector<std::string> words = {"GLIPAR.EXE"};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);  // argv[argc], as C guarantees
  return glipar_main(static_cast<int>(words.size()), argv.data());
}

}  // namespace test
