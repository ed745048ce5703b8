// What shows the machine to a person (or to a test): one host per executable.
//
// The machine calls its host only where the program lets time pass: a delay, a status-port
// read that waits for retrace, a DOS key read with an empty queue, a key status check. That is
// where a host presents what changed, lets time pass and hands in keys.
#pragma once

#include <cstdint>
#include <string_view>

namespace machine {

class Machine;

class Host {
 public:
  virtual ~Host() = default;

  // The program waits until `until_us`. Afterwards the machine's clock is at least there; a
  // real-time host sleeps and hands in the keys that arrive meanwhile.
  virtual void wait_until(Machine& m, std::uint64_t until_us) = 0;
  // The program asks whether a key waits: hand in what has arrived, without waiting.
  virtual void key_check(Machine& m) = 0;
  // The program reads a key and none waits: return once one is queued (or a break is pending).
  virtual void wait_for_key(Machine& m) = 0;

  // The speaker changed: 0 is silence.
  virtual void speaker_changed(Machine&, std::uint32_t /*hz*/) {}
  // Bytes the program writes to its console (code page 852).
  virtual void console_output(Machine&, std::string_view /*bytes*/) {}
};

// Thrown out of the program when DOS's break handling ends it (Ctrl-C or Ctrl-Break at a DOS
// key call), as the default break handler terminated the program.
struct ProgramBreak {};

// Thrown out of the program by a host that stops the run (a script used up, a time limit).
struct RunStopped {
  int status;
};

}  // namespace machine
