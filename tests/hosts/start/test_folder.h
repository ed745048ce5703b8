// A program folder of the tests' own, for the start's tests that know no program: marked by
// "marker.dat", installed as share/test-program or built beside bin/ as data/, and checked by a
// check that names each of "a.dat" and "b.dat" the folder lacks.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "hosts/start/program_folder.h"

namespace test {

inline std::vector<std::string> lacking_files(const std::string& folder) {
  std::vector<std::string> problems;
  for (const char* name : {"a.dat", "b.dat"}) {
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::path(folder) / name, ec))
      problems.push_back(std::string("no ") + name + " in " + folder);
  }
  return problems;
}

inline const hosts::start::ProgramFolder& test_folder() {
  static const char* const installed[] = {"share/test-program", "data"};
  static const hosts::start::ProgramFolder folder{"test folder",           "marker.dat",        installed,
                                                  "FOLDER holds a.dat.\n", "the test's folder", lacking_files};
  return folder;
}

}  // namespace test
