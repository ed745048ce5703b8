#include "hosts/headless/runner_start.h"

#include <iostream>
#include <sstream>

#include "base/host_file.h"

namespace hosts::headless {

std::optional<std::string> read_script_source(const std::string& path, std::string* why) {
  if (path != "-") return base::read_regular_file(path, why);
  std::ostringstream all;
  all << std::cin.rdbuf();
  return all.str();
}

std::optional<Script> read_script_file(const std::string& command_name, const std::string& path) {
  std::string why;
  const std::optional<std::string> source = read_script_source(path, &why);
  if (!source) {
    std::cerr << command_name << ": cannot read " << path << ": " << why << "\n";
    return std::nullopt;
  }
  try {
    return parse_script(*source);
  } catch (const ScriptError& e) {
    std::cerr << command_name << ": " << path << ": " << e.what() << "\n";
    return std::nullopt;
  }
}

std::optional<std::filesystem::path> output_then_folder(const std::string& out_path, const start::ProgramFolder* folder,
                                                        const std::string& command_name, const char* given) {
  std::error_code ec;
  std::filesystem::path out_file = std::filesystem::absolute(out_path, ec);
  if (ec || (folder && !start::enter_program_folder(*folder, command_name, given))) return std::nullopt;
  return out_file;
}

}  // namespace hosts::headless
