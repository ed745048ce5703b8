#include "machine/dos_files.h"

namespace machine {

namespace {

class NoDisk final : public DosFiles {
 public:
  std::FILE* open(const char*) override { return nullptr; }
  std::FILE* create(const char*) override { return nullptr; }
  void close(std::FILE*) override {}
};

}  // namespace

DosFiles& no_dos_files() {
  static NoDisk none;  // holds nothing: one serves every machine
  return none;
}

}  // namespace machine
