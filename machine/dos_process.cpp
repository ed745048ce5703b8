#include "machine/dos_process.h"

#include <new>

#include "base/host_file.h"

namespace machine {

void* DosProcess::allocate(std::size_t bytes) {
  void* block = ::operator new(bytes, std::nothrow);
  if (!block) return nullptr;
  try {
    blocks_.insert(block);
  } catch (const std::bad_alloc&) {
    ::operator delete(block);
    return nullptr;
  }
  return block;
}

void DosProcess::free(void* block) {
  if (blocks_.erase(block)) ::operator delete(block);
}

std::FILE* DosProcess::keep(std::FILE* file) {
  if (!file) return nullptr;
  try {
    files_.insert(file);
  } catch (const std::bad_alloc&) {
    std::fclose(file);
    return nullptr;
  }
  return file;
}

std::FILE* DosProcess::open(const char* name) { return keep(base::open_regular_file(name)); }

std::FILE* DosProcess::create(const char* name) { return keep(std::fopen(name, "wb")); }

void DosProcess::close(std::FILE* file) {
  if (files_.erase(file)) std::fclose(file);
}

void DosProcess::end() {
  for (void* block : blocks_) ::operator delete(block);
  blocks_.clear();
  for (std::FILE* file : files_) std::fclose(file);
  files_.clear();
}

}  // namespace machine
