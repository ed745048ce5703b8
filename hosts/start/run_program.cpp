#include "hosts/start/run_program.h"

#include <cstdio>
#include <optional>
#include <string>

#include "machine/frontend.h"
#include "machine/pc.h"
#include "machine/session.h"

namespace machine {

int run_program(Machine& m, const char* name, const std::function<int()>& program, const std::function<void()>& ended) {
  int status = 0;
  bool broken = false;
  std::optional<std::string> failure;
  {
    pc::Session session(m);
    try {
      status = program();
    } catch (const ProgramBreak&) {
      broken = true;
      status = 130;
    } catch (const RunStopped& stop) {
      status = stop.status;
    } catch (const std::exception& e) {
      failure = e.what();
      status = 1;
    }
  }
  if (ended) ended();
  // The end after a break, said once the host is given back, in the magazine's language.
  if (broken) std::fprintf(stderr, "%s: przerwano klawiszami Ctrl-C\n", name);
  if (failure) std::fprintf(stderr, "%s: %s\n", name, failure->c_str());
  return status;
}

int report_failure(const char* name, const std::exception& e) {
  std::fprintf(stderr, "%s: %s\n", name, e.what());
  return 1;
}

}  // namespace machine
