// The console host: what a DOS command needs and nothing more. The program's console output
// (code page 852, lines ended by CR LF) goes to a host stream as UTF-8 text with the host's line
// ends; there is no screen, no keyboard and no terminal to set up, so it also works with its
// output piped or redirected.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string_view>

#include "machine/host.h"

namespace hosts::console {

class Console : public machine::Host {
 public:
  using Sleep = std::function<void(std::chrono::microseconds)>;

  // `sleep` lets host time pass; by default the calling thread sleeps.
  explicit Console(std::ostream& out, Sleep sleep = {});
  // A CR held back at the end of the output is written then.
  ~Console() override;
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // Sleeps until the machine's clock reaches `until_us`, then moves the clock there.
  void wait_until(machine::Machine& m, std::uint64_t until_us) override;
  // No keyboard: no key ever arrives.
  void key_check(machine::Machine& m) override;
  // No keyboard: a program waiting for a key would wait for ever, so the run stops (status 1).
  void wait_for_key(machine::Machine& m) override;
  void console_output(machine::Machine& m, std::string_view bytes) override;
  // The program's bytes as they are (code page 852, CR LF), for comparing with the original's.
  void write_raw(bool raw) { raw_ = raw; }

 private:
  std::ostream& out_;
  Sleep sleep_;
  // A CR whose LF may come in the next write: CR LF becomes one host line end.
  bool cr_pending_ = false;
  bool raw_ = false;
};

}  // namespace hosts::console
