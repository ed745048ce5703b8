// A program the test starts, with its own environment additions, current folder and output
// files; ended by its process id (SIGTERM, then SIGKILL) when the object goes, if it still runs,
// and sent SIGTERM by the kernel when the test itself ends without that (killed by a signal).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace test {

struct ChildOptions {
  std::vector<std::string> env;  // "NAME=value" added to the test's own environment
  std::string dir;               // the current folder ("" : the test's)
  std::string out;               // where standard output goes ("" : /dev/null)
  std::string err;               // where standard error goes ("" : /dev/null)
  int keep_fd = -1;              // a descriptor the program inherits (else all but 0-2 are closed)
};

class ChildProcess {
 public:
  // Starts argv[0] (a path) with the arguments; throws std::runtime_error when it cannot.
  ChildProcess(const std::vector<std::string>& argv, const ChildOptions& options = {});
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }
  // Its exit status once it has ended within `limit` (128 + the signal if one ended it);
  // nothing when it still runs then.
  std::optional<int> wait_exit(std::chrono::milliseconds limit);
  bool running();

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// Runs a program to its end and returns its standard output (bounded by `limit`: killed past it).
std::string output_of(const std::vector<std::string>& argv, const std::vector<std::string>& env = {},
                      std::chrono::milliseconds limit = std::chrono::seconds(20));

}  // namespace test
