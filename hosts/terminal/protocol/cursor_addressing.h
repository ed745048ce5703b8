// Whether the terminal can be drawn on at all. A full-screen program needs to place the cursor:
// TERM=dumb (an editor's shell buffer, a serial line or a build log that stands in for a
// terminal) cannot, nor can a terminal whose terminfo entry has no cursor addressing (cup).
// There the terminal is sent nothing (no start-up question, no alternate screen): the program
// says so in one line on standard error and ends with status 1. A TERM left unset or without an
// entry here says nothing either way, and the program goes on as on the common terminals.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hosts::terminal {

// A compiled terminfo entry (either format) has the cursor_address string (cup).
bool terminfo_has_cursor_address(std::string_view entry);

// Why the terminal TERM names cannot be drawn on, as the line's text; none when it can or nothing
// is known of it.
std::optional<std::string> cannot_place_cursor();

}  // namespace hosts::terminal
