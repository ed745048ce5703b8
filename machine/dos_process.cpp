/*
 * Records every block and file it hands to the program, so that end can take back what the program
 * did not return. The same records decide ownership: free and close ignore a pointer that is not
 * in them.
 */
#include "machine/dos_process.h"

#include <new>

namespace machine {

void* DosProcess::allocate(std::size_t bytes) {
  // A block takes at least a byte of DOS's memory, as a block of nothing still took a paragraph.
  const std::size_t takes = bytes == 0 ? 1 : bytes;
  // Testing bytes_held_ first keeps the subtraction from wrapping when the limit was lowered below
  // what is held. With a limit of 100 and 90 held, a request for 20 exceeds the remaining 10 and
  // is refused.
  if (limit_ && (bytes_held_ > *limit_ || takes > *limit_ - bytes_held_)) return nullptr;
  void* block = ::operator new(bytes, std::nothrow);
  if (!block) return nullptr;
  try {
    blocks_.emplace(block, takes);
  } catch (const std::bad_alloc&) {
    ::operator delete(block);
    return nullptr;
  }
  bytes_held_ += takes;
  return block;
}

void DosProcess::free(void* block) {
  const auto held = blocks_.find(block);
  if (held == blocks_.end()) return;
  bytes_held_ -= held->second;
  blocks_.erase(held);
  ::operator delete(block);
}

std::FILE* DosProcess::keep(std::FILE* file) {
  if (!file) return nullptr;
  try {
    files_.insert(file);
  } catch (const std::bad_alloc&) {
    // A file that could not be recorded would never be closed by end, so it is closed at once.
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
  for (const auto& [block, bytes] : blocks_) ::operator delete(block);
  blocks_.clear();
  bytes_held_ = 0;
  for (std::FILE* file : files_) door_.close(file);
  files_.clear();
}

}  // namespace machine
