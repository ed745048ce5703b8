// What the host asks of its page (hosts/web/page/page.js), through the calls below; each is one small
// piece of JavaScript run in the page's Module.page object.
#pragma once

#include <cstdint>
#include <string_view>

namespace hosts::web {

// Where two pictures differ: a rectangle of pixels (empty when w or h is 0).
struct DirtyRect {
  int x = 0, y = 0, w = 0, h = 0;
};

// Shows a picture of 4 bytes a pixel in the canvas at the next animation frame, of which only
// `changed` (with what changed since the last frame) is put in anew; the page reads it out of the
// module's memory then, so the picture must stay where it is.
void page_present(const std::uint8_t* rgba, int width, int height, DirtyRect changed);
// Hands control back to the browser for ms milliseconds (negative: until an input), to the next
// beat of its animation frames after them, or less: an input wakes it early. The program's stack
// is kept meanwhile (ASYNCIFY).
void page_sleep(double ms);
// The speaker changed: the page's sound, suspended while silent, must run.
void page_speaker_changed();
// The calendar time in seconds the machine's clock starts at: the page's clock, unless the
// page's address fixes it.
std::uint32_t page_calendar_time();
// The program ended with this exit status; the page shows its end line.
void page_ended(int status);
// The program failed; the page shows the message.
void page_failed(std::string_view message);

}  // namespace hosts::web
