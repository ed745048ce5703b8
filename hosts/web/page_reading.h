// What the page is told besides pictures, for the readers who do not see the canvas: the screen's
// text each time the program waits for a key (the page's text layer for screen readers, and the
// page's links, which type their keys one wait at a time), and what is wrong with the issue's
// files before the program starts.
#pragma once

#include "hosts/start/program_folder.h"
#include "machine/screen_text.h"

namespace hosts::web {

class WebHost;

// From now on, each time the program waits for a key with none queued, the page is given the
// screen's text (read with `reading`, which must outlive the host) and attributes; where the
// program polls for keys instead, once its screen's text has stayed the same for half a second
// (looked at a twentieth of a second apart, not at every poll).
void tell_page_at_key_waits(WebHost& host, const machine::ScreenReading& reading);

// Checks the program's files in the current folder with `check`, as the native programs do, and
// tells each problem on standard error ("name: line") and in the page. Returns how many.
int tell_page_file_problems(const char* name, start::FolderCheck check);

}  // namespace hosts::web
