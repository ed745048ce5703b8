#include "hosts/web/run.h"

#include <exception>

#include "hosts/start/run_program.h"
#include "hosts/web/page.h"
#include "hosts/web/page_reading.h"
#include "hosts/web/web_frontend.h"
#include "machine/machine.h"

namespace machine::web {

int run_in_page(const PageProgram& p, int argc, char** argv) {
  // As the native programs do: each missing or damaged file named, and the program run anyway.
  if (p.reads_issue) tell_page_issue_file_problems(p.name);
  WebFrontend frontend;
  if (p.reading) tell_page_at_key_waits(frontend, *p.reading);
  Machine pc_machine(frontend);
  pc_machine.set_calendar_base(page_calendar_time());
  bool failed = false;
  const int status = run_program(pc_machine, p.name, [&] {
    try {
      return p.program(argc, argv);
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
