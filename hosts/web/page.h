// What the host asks of its page (hosts/web/page/page.js), through the calls below; each is one small
// piece of JavaScript run in the page's Module.page object.
#pragma once

#include <cstdint>
#include <string_view>

#include "machine/raster.h"

namespace hosts::web {

// Shows a picture of 4 bytes a pixel in the canvas when the page next draws, of which only the
// rectangle `unshown` is put in anew. The page reads both out of the module's memory then, so
// both must stay where they are: `unshown` holds what changed in the picture since the page last
// put it in, the host widens it at each present, and the page empties it (w and h 0) when it
// puts the picture in.
void page_present(const std::uint8_t* rgba, int width, int height, machine::PixelRect* unshown);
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
