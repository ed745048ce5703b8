#include "machine/dos_process.h"

#include <new>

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
    door_.close(file);
    return nullptr;
  }
  return file;
}

std::FILE* DosProcess::open(const char* name) { return keep(door_.open(name)); }

std::FILE* DosProcess::create(const char* name) { return keep(door_.create(name)); }

void DosProcess::close(std::FILE* file) {
  if (files_.erase(file)) door_.close(file);
}

void DosProcess::end() {
  for (void* block : blocks_) ::operator delete(block);
  blocks_.clear();
  for (std::FILE* file : files_) door_.close(file);
  files_.clear();
}

}  // namespace machine
