// Whether the terminal shows 24-bit colour, found as careful terminal libraries find it: a
// setting that forces it either way, what the environment says, the terminal's terminfo entry,
// and last the terminal itself, asked in the start-up question (startup_question.h).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hosts::terminal {

// BROLIK_TRUECOLOR=1 forces 24-bit colour, BROLIK_TRUECOLOR=0 the 256-colour set; none when unset
// or anything else.
std::optional<bool> forced_truecolor();

// COLORTERM=truecolor or 24bit, or WT_SESSION (Windows Terminal sets no COLORTERM).
bool environment_says_truecolor();

// The folders a terminfo entry is looked for in, in order: $TERMINFO, ~/.terminfo,
// $TERMINFO_DIRS (an empty part meaning the system's), then the system's.
std::vector<std::filesystem::path> terminfo_folders();

// The compiled entry `term` in `folders` (as t/term or 74/term); none when not found.
std::optional<std::string> read_terminfo_entry(const std::string& term,
                                               const std::vector<std::filesystem::path>& folders);

// A compiled terminfo entry (either format) holds the extended capability RGB (a flag, number or
// string) or Tc (a flag, as tmux names it).
bool terminfo_has_truecolor(std::string_view entry);

// What is sent to ask: a 24-bit background, a request for the current SGR state (DECRQSS), a
// reset, and a request for the device attributes, which every terminal answers, so the answer's
// end is known without waiting out the time.
extern const std::string_view truecolor_question;

// The answer so far: true when the terminal gave the colour back, false when the device
// attributes came without it; none while it is incomplete.
std::optional<bool> read_truecolor_answer(std::string_view reply);

// The setting, the environment and the terminfo entry in order, without asking: true or false
// where one of them decides, none where only the terminal's answer can.
std::optional<bool> truecolor_without_asking();

}  // namespace hosts::terminal
