// The current machine, which the programs' pc:: functions (pc.h) act on, put in place for the
// length of a run. Hosts, the executables' runs and the tests use it; the programs never do.
#pragma once

namespace machine {
class Machine;
}

namespace pc {

machine::Machine& current();

// Puts a machine in place as the current one for its lifetime; sessions do not nest.
class Session {
 public:
  explicit Session(machine::Machine& m);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
};

}  // namespace pc
