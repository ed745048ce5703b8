/*
 * Bridges C++ to the page: each EM_JS body calls one method of Module.page, and the hosts::web
 * functions wrap those calls; only js_sleep awaits, so it alone suspends the C++ stack.
 */
#include "hosts/web/page.h"

#include <emscripten.h>

#include <cstddef>
#include <string>

namespace {

EM_JS(void, js_present, (const std::uint8_t* rgba, int width, int height, int* unshown),
      { Module.page.present(rgba, width, height, unshown); });
EM_ASYNC_JS(void, js_sleep, (double ms), { await Module.page.sleep(ms); });
EM_JS(void, js_speaker_changed, (), { Module.page.speakerChanged(); });
// Returned as a double, which holds every unsigned 32-bit value exactly; an int would turn
// negative past 2147483647.
EM_JS(double, js_calendar_time, (), { return Module.page.calendarTime(); });
EM_JS(void, js_ended, (int status), { Module.page.ended(status); });
EM_JS(void, js_failed, (const char* message), { Module.page.fail(UTF8ToString(message)); });

}  // namespace

namespace hosts::web {

// The page reads the rectangle as four 32-bit integers: x, y, w, h.
static_assert(sizeof(machine::PixelRect) == 4 * sizeof(std::int32_t) && offsetof(machine::PixelRect, h) == 12);

void page_present(const std::uint8_t* rgba, int width, int height, machine::PixelRect* unshown) {
  js_present(rgba, width, height, &unshown->x);
}
void page_sleep(double ms) { js_sleep(ms); }
void page_speaker_changed() { js_speaker_changed(); }
std::uint32_t page_calendar_time() { return static_cast<std::uint32_t>(js_calendar_time()); }
void page_ended(int status) { js_ended(status); }
// UTF8ToString reads up to a zero byte, which a string_view need not have, hence the copy.
void page_failed(std::string_view message) { js_failed(std::string(message).c_str()); }

}  // namespace hosts::web
