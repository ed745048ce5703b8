#include "hosts/web/run.h"

#include <string>

#include "hosts/start/run_program.h"
#include "hosts/web/page.h"
#include "hosts/web/web_frontend.h"

namespace machine::web {

int run_in_page(const char* name, Program program, int argc, char** argv) {
  WebFrontend frontend;
  return run_on_host(frontend, page_calendar_time(), name, program, argc, argv,
                     [](int status, const std::string* failure) {
                       // The page shows how it ended; run_program also tells the console a failure.
                       if (failure)
                         page_failed(*failure);
                       else
                         page_ended(status);
                     });
}

}  // namespace machine::web
