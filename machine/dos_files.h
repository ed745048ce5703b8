// The door through which DOS's files reach the machine: the host's disk, as the host gives it.
// The machine itself does no host I/O. What a program opens, makes and closes goes through the
// door its machine was made with; what it reads and writes goes through the stream the door
// handed it, with the C library's calls, as the original's C library read DOS's files.
//
// A machine made without a door has no disk: every file is missing and none can be made.
#pragma once

#include <cstdio>  // std::FILE, the streams the programs read and write: the type, not the calls

namespace machine {

class DosFiles {
 public:
  virtual ~DosFiles() = default;

  // `name` for reading in binary when it names a file of bytes; none otherwise (a pipe, a device
  // or a folder counts as missing: the original's DOS knew none, and reading one might wait for
  // ever).
  virtual std::FILE* open(const char* name) = 0;
  // `name` made (or emptied) for writing in binary; none when it cannot be.
  virtual std::FILE* create(const char* name) = 0;
  // Closes a stream this door opened or made; what was written to it is then in its file.
  virtual void close(std::FILE* file) = 0;
};

// The door of a machine with no disk.
DosFiles& no_dos_files();

}  // namespace machine
