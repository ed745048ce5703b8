// The VGA picture a program shows on the headless machine after a script: what the tests of the
// real-time hosts compare their window or terminal against.
#pragma once

#include <string>

#include "hosts/headless/headless.h"
#include "hosts/start/host_files.h"
#include "machine/machine.h"
#include "machine/raster.h"
#include "machine/session.h"

namespace test {

// The raster at the script's first "snap", or where the program last rested. (A script that is
// to show a dialog snaps it, then closes it, so that the run ends outside it.)
inline machine::Image raster_after(int (*program)(int, char**), const std::string& script) {
  hosts::headless::Headless host(hosts::headless::parse_script(script));
  machine::Machine m(host, hosts::start::host_files());
  pc::Session session(m);
  machine::Image last;
  bool snapped = false;
  host.on_snapshot([&](const hosts::headless::Snapshot& s) {
    if (snapped) return;
    last = machine::render(m);
    snapped = s.why == "snap";
  });
  try {
    program(0, nullptr);
  } catch (const machine::RunStopped&) {
  }
  return last;
}

}  // namespace test
