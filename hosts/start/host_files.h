// The host's own files as the disk of the machines a host makes: a program's file names are the
// host's, taken from the folder the run is in (a viewer's is its issue folder).
#pragma once

#include "machine/dos_files.h"

namespace hosts::start {

// The host's disk: a name opens for reading only when it names a regular file (base/host_file.h:
// the open never waits on a pipe or a device), and is made or emptied for writing as the C
// library's "wb" makes it. It holds no state, so one serves every machine.
machine::DosFiles& host_files();

}  // namespace hosts::start
