// What DOS keeps for the program it runs: the blocks of memory it allocated and the files it
// opened. DOS took them all back when the program ended, however it ended (it returned, Ctrl-C
// ended it, here also a host that stops the run), so no way out of a program need free a
// thing itself: the machine ends the process when the program's run ends (pc::Session's end).
//
// Blocks come from the nothrow operator new, as the programs' own allocations did before they
// went through the PC, so a test that makes it fail (none left) reaches them too.
#pragma once

#include <cstddef>
#include <cstdio>
#include <unordered_set>

namespace machine {

class DosProcess {
 public:
  DosProcess() = default;
  ~DosProcess() { end(); }
  DosProcess(const DosProcess&) = delete;
  DosProcess& operator=(const DosProcess&) = delete;

  // A block of `bytes`, as malloc gave one; none when there is no room.
  void* allocate(std::size_t bytes);
  // Gives a block back; none, or one this process does not hold, is left alone.
  void free(void* block);

  // `name` opened for reading in binary when it names a regular file (a pipe, a device or a
  // folder counts as missing: the original's DOS knew none, and reading one might wait for ever).
  std::FILE* open(const char* name);
  // `name` made (or emptied) for writing in binary; none when it cannot be.
  std::FILE* create(const char* name);
  // Closes a file; none, or one this process did not open, is left alone.
  void close(std::FILE* file);

  // The program's end: every block still held is freed and every file still open closed.
  void end();

  std::size_t blocks_held() const { return blocks_.size(); }
  std::size_t files_open() const { return files_.size(); }

 private:
  std::FILE* keep(std::FILE* file);

  std::unordered_set<void*> blocks_;
  std::unordered_set<std::FILE*> files_;
};

}  // namespace machine
