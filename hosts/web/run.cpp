#include "hosts/web/run.h"

#include <string>

#include "hosts/start/run_program.h"
#include "hosts/web/page.h"
#include "hosts/web/page_reading.h"
#include "hosts/web/web_host.h"

namespace hosts::web {

int run_in_page(const PageProgram& p, int argc, char** argv) {
  // As the native programs do: each missing or damaged file named, and the program run anyway.
  if (p.check) tell_page_file_problems(p.name, p.check);
  WebHost host;
  if (p.reading) tell_page_at_key_waits(host, *p.reading);
  return start::run_on_host(host, page_calendar_time(), p.name, p.program, argc, argv,
                            [](int status, const std::string* failure) {
                              // The page shows how it ended; run_program also tells the console a failure.
                              if (failure)
                                page_failed(*failure);
                              else
                                page_ended(status);
                            });
}

}  // namespace hosts::web
