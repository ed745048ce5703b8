#include "hosts/web/run.h"

#include <exception>

#include "hosts/start/run_program.h"
#include "hosts/web/page.h"
#include "hosts/web/web_frontend.h"
#include "machine/machine.h"

namespace machine::web {

int run_in_page(const char* name, Program program, int argc, char** argv) {
  WebFrontend frontend;
  Machine pc_machine(frontend);
  pc_machine.set_calendar_base(page_calendar_time());
  bool failed = false;
  const int status = run_program(pc_machine, name, [&] {
    try {
      return program(argc, argv);
    } catch (const std::exception& e) {
      // The page shows it; run_program tells the console and gives the exit status.
      failed = true;
      page_failed(e.what());
      throw;
    }
  });
  if (!failed) page_ended(status);
  return status;
}

}  // namespace machine::web
