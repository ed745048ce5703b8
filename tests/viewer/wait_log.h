// Every wait a screen makes on the headless machine, with the DAC as it stood when the wait began:
// a fade's steps, its delays and the retrace waits between them read straight off the log.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "hosts/headless/headless.h"
#include "hosts/start/host_files.h"
#include "machine/crt.h"
#include "machine/machine.h"
#include "machine/pc.h"
#include "machine/session.h"

namespace test {

struct Wait {
  std::uint64_t at_us;   // when the program began to wait
  std::uint64_t for_us;  // how long
  std::array<machine::Rgb, 256> dac;
  // A wait for vertical retrace (a status-port read outside blanking) rather than a delay.
  bool for_retrace() const { return at_us + for_us == machine::crt::next_retrace_us(at_us); }
  bool begins_in_retrace() const { return machine::crt::status_at(at_us) & machine::crt::status_retrace; }
};

class WaitLog : public hosts::headless::Headless {
 public:
  using Headless::Headless;
  void wait_until(machine::Machine& m, std::uint64_t until_us) override {
    if (until_us > m.now_us()) waits.push_back(Wait{m.now_us(), until_us - m.now_us(), m.video().dac().regs()});
    Headless::wait_until(m, until_us);
  }
  // The delays alone, in order: every wait that is not a wait for retrace.
  std::vector<Wait> delays() const {
    std::vector<Wait> out;
    for (const Wait& w : waits)
      if (!w.for_retrace()) out.push_back(w);
    return out;
  }

  std::vector<Wait> waits;
};

// A fresh headless machine as the current PC whose host keeps the wait log.
struct LoggedSession {
  explicit LoggedSession(std::string_view script)
      : host(hosts::headless::parse_script(script)), machine(host, hosts::start::host_files()), session(machine) {}
  WaitLog host;
  machine::Machine machine;
  pc::Session session;
};

}  // namespace test
