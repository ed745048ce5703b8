/*
 * Runs a program on a machine in the web page and tells the page the outcome. A normal return, a
 * break and a requested stop all reach page_ended with a status, while another std::exception goes
 * to page_failed instead and gives 1.
 */
#include "machine/frontends/web/run.h"

#include <cstdio>
#include <exception>
#include <string>

#include "machine/frontends/web/page.h"
#include "machine/frontends/web/web_frontend.h"
#include "machine/machine.h"
#include "machine/pc.h"

namespace machine::web {

int run_in_page(const char* name, Program program, int argc, char** argv) {
  WebFrontend frontend;
  Machine pc_machine(frontend);
  pc_machine.set_calendar_base(page_calendar_time());
  pc::Session session(pc_machine);
  int status = 1;
  try {
    status = program(argc, argv);
  } catch (const ProgramBreak&) {
    status = 130;
  } catch (const RunStopped& stop) {
    status = stop.status;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", name, e.what());
    page_failed(e.what());
    return 1;
  }
  page_ended(status);
  return status;
}

}  // namespace machine::web
