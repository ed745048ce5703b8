// A program's run on a machine, and how it ended as the host's exit status, the same for every
// executable.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>

namespace machine {
class Host;
class Machine;
}  // namespace machine

namespace hosts::start {

using Program = int (*)(int, char**);

// How a run ended, told to the host before the end is said on standard error (a terminal gives
// itself back there, so the message stays visible): the exit status, and what failed when the
// program failed (none otherwise).
using RunEnded = std::function<void(int status, const std::string* failure)>;

// Runs `program` with `m` in place as the current PC and returns the exit status its end makes:
// what it returned; 130 when DOS's break handling ended it (Ctrl-C or Ctrl-Break at a DOS key
// call: the host's shells report that as 128 + SIGINT; "name: przerwano klawiszami Ctrl-C" goes to
// standard error); a stopped run's status (RunStopped); 1
// when it failed, with "name: what failed" on standard error (as report_failure says it).
int run_program(machine::Machine& m, const char* name, const std::function<int()>& program, const RunEnded& ended = {});

// The start every host that shows a program makes alike: a fresh machine shown by `host`, with
// the host's files as its disk (host_files.h), its calendar starting at `calendar_base` seconds,
// and `program` run on it with its command line as run_program runs it.
int run_on_host(machine::Host& host, std::uint32_t calendar_base, const char* name, Program program, int argc,
                char** argv, const RunEnded& ended = {});

// Writes "name: what failed" to standard error; returns the exit status for it, 1. The host's
// memory running out (std::bad_alloc) is said in words.
int report_failure(const char* name, const std::exception& e);

// The host's calendar time in seconds, where a machine's calendar starts on a host.
std::uint32_t host_calendar_time();

}  // namespace hosts::start
