/*
 * Gives machines the host's own files as their disk, through one object built on the first call
 * and shared by every caller.
 */
#include "hosts/start/host_files.h"

#include <cstdio>

#include "base/host_file.h"

namespace hosts::start {

namespace {

class HostDisk final : public machine::DosFiles {
 public:
  std::FILE* open(const char* name) override { return base::open_regular_file(name); }
  std::FILE* create(const char* name) override { return std::fopen(name, "wb"); }
  void close(std::FILE* file) override {
    // fclose must not be given a null pointer.
    if (file) std::fclose(file);
  }
};

}  // namespace

machine::DosFiles& host_files() {
  static HostDisk disk;
  return disk;
}

}  // namespace hosts::start
