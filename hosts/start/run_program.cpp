#include "hosts/start/run_program.h"

#include <cstdio>
#include <ctime>
#include <new>
#include <optional>
#include <string>

#include "hosts/start/host_files.h"
#include "machine/host.h"
#include "machine/machine.h"
#include "machine/pc.h"
#include "machine/session.h"

namespace hosts::start {

using machine::Machine;

namespace {

// What failed, in words: the host's memory running out says so instead of "std::bad_alloc".
std::string failure_text(const std::exception& e) {
  if (dynamic_cast<const std::bad_alloc*>(&e)) return "the host has no memory left for the run";
  return e.what();
}

}  // namespace

int run_program(Machine& m, const char* name, const std::function<int()>& program, const RunEnded& ended) {
  int status = 0;
  bool broken = false;
  std::optional<std::string> failure;
  {
    pc::Session session(m);
    try {
      status = program();
    } catch (const machine::ProgramBreak&) {
      broken = true;
      status = 130;
    } catch (const machine::RunStopped& stop) {
      status = stop.status;
    } catch (const std::exception& e) {
      failure = failure_text(e);
      status = 1;
    }
  }  // however it ended, DOS takes back what the program held as the session ends
  if (ended) ended(status, failure ? &*failure : nullptr);
  // The end after a break, said once the host is given back, in the magazine's language.
  if (broken) std::fprintf(stderr, "%s: przerwano klawiszami Ctrl-C\n", name);
  if (failure) std::fprintf(stderr, "%s: %s\n", name, failure->c_str());
  return status;
}

int run_on_host(machine::Host& host, std::uint32_t calendar_base, const char* name, Program program, int argc,
                char** argv, const RunEnded& ended) {
  Machine m(host, host_files());
  m.set_calendar_base(calendar_base);
  return run_program(
      m, name, [&] { return program(argc, argv); }, ended);
}

int report_failure(const char* name, const std::exception& e) {
  std::fprintf(stderr, "%s: %s\n", name, failure_text(e).c_str());
  return 1;
}

std::uint32_t host_calendar_time() { return static_cast<std::uint32_t>(std::time(nullptr)); }

}  // namespace hosts::start
