#include "hosts/web/page_reading.h"

#include <emscripten.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "hosts/start/issue_files_check.h"
#include "hosts/web/web_frontend.h"

namespace {

// The page copies both at once: they are only valid during the call.
EM_JS(void, js_waits_for_key, (const char* text, const std::uint8_t* attributes, int count), {
  Module.page.waitsForKey(UTF8ToString(text), HEAPU8.slice(attributes, attributes + count));
});
EM_JS(void, js_file_problem, (const char* line), { Module.page.fileProblem(UTF8ToString(line)); });

}  // namespace

namespace machine::web {

void tell_page_at_key_waits(WebFrontend& frontend, const ScreenReading& reading) {
  frontend.on_key_wanted([&reading](Machine& m, bool must_wait) {
    if (!must_wait) return;
    const std::string text = screen_text(m, reading);
    const auto attributes = screen_attributes(m);
    js_waits_for_key(text.c_str(), attributes.data(), static_cast<int>(attributes.size()));
  });
}

int tell_page_issue_file_problems(const char* name) {
  // The module's file system runs the program in its root, where the page put the files.
  char here[4096];
  const std::vector<std::string> problems = host::issue_file_problems_in(getcwd(here, sizeof here) ? here : ".");
  for (const std::string& line : problems) {
    std::fprintf(stderr, "%s: %s\n", name, line.c_str());
    js_file_problem(line.c_str());
  }
  return static_cast<int>(problems.size());
}

}  // namespace machine::web
