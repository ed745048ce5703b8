// A fresh headless machine put in place as the current PC for one test, with the host's files as
// its disk, and helpers to read the screen as a person would see it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "hosts/headless/headless.h"
#include "hosts/start/host_files.h"
#include "machine/machine.h"
#include "machine/pc.h"
#include "machine/session.h"
#include "tests/support/screen_text.h"

namespace test {

class HeadlessSession {
 public:
  explicit HeadlessSession(std::string_view script = "", std::uint64_t max_ms = 600000)
      : host(hosts::headless::parse_script(script), max_ms),
        machine(host, hosts::start::host_files()),
        session(machine) {}

  // Row r of the screen as text (UTF-8, each byte as code page 852 shows it).
  std::string row(int r) const { return row(r, 0, 80); }
  // Columns first .. first+count-1 of row r.
  std::string row(int r, int first, int count) const {
    return row_text(machine.video().text_memory(), r, first, count);
  }
  std::uint8_t ch(int c, int r) const { return machine.video().text_memory()[r * 160 + c * 2]; }
  std::uint8_t attr(int c, int r) const { return machine.video().text_memory()[r * 160 + c * 2 + 1]; }
  std::uint64_t now_ms() const { return machine.now_us() / 1000; }

  hosts::headless::Headless host;
  machine::Machine machine;
  pc::Session session;
};

}  // namespace test
