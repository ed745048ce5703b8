// What DOS keeps for the program it runs: the blocks of memory it allocated and the files it
// opened. DOS took them all back when the program ended, however it ended (it returned, Ctrl-C
// ended it, here also a host that stops the run), so no way out of a program need free a
// thing itself: the machine ends the process when the program's run ends (pc::Session's end).
//
// Blocks come from the nothrow operator new, as the programs' own allocations did before they
// went through the PC, so a test that makes it fail (none left) reaches them too. Files come
// from the door to the host's disk that the machine was given (dos_files.h), and every file
// still open at the end is closed through it.
#pragma once

#include <cstddef>
#include <cstdio>  // std::FILE, the type only: the door does the opening and closing
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "machine/dos_files.h"

namespace machine {

class DosProcess {
 public:
  // `files` is the disk: it outlives the process.
  explicit DosProcess(DosFiles& files) : door_(files) {}
  ~DosProcess() { end(); }
  DosProcess(const DosProcess&) = delete;
  DosProcess& operator=(const DosProcess&) = delete;

  // A block of `bytes`, as malloc gave one; none when there is no room.
  void* allocate(std::size_t bytes);
  // The memory DOS has for the program, in bytes: a block that would take what is held past it is
  // refused, as DOS refused one when its memory was full. None by default: the host's memory is
  // the limit. A test sets one to see what a program does without room.
  void limit_memory(std::optional<std::size_t> bytes) { limit_ = bytes; }
  // Gives a block back; none, or one this process does not hold, is left alone.
  void free(void* block);

  // `name` opened for reading in binary through the door (a file of bytes only), or made (or
  // emptied) for writing; none when the door has none.
  std::FILE* open(const char* name);
  std::FILE* create(const char* name);
  // Closes a file through the door; none, or one this process did not open, is left alone.
  void close(std::FILE* file);

  // The program's end: every block still held is freed and every file still open closed.
  void end();

  std::size_t blocks_held() const { return blocks_.size(); }
  std::size_t files_open() const { return files_.size(); }

 private:
  std::FILE* keep(std::FILE* file);

  DosFiles& door_;
  std::unordered_map<void*, std::size_t> blocks_;  // each block with its size
  std::size_t bytes_held_ = 0;
  std::optional<std::size_t> limit_;
  std::unordered_set<std::FILE*> files_;
};

}  // namespace machine
