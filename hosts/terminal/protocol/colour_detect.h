// Whether the terminal shows 24-bit colour, found as careful terminal libraries find it: a
// setting that forces it either way, what the environment says, the terminal's terminfo entry,
// and last a short question to the terminal itself.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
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

// Asks the terminal on in_fd/out_fd (both must be terminals), waiting at most `wait` for the
// answer; false when none came. The terminal's modes are as before afterwards, on every way out:
// SIGINT, SIGTERM, SIGQUIT, SIGHUP and SIGTSTP (sent, or a Ctrl-C on the line) wait until the
// modes are back, then take their course.
bool ask_terminal_truecolor(int in_fd, int out_fd, std::chrono::milliseconds wait);

// The setting, the environment and the terminfo entry in order, without asking: true or false
// where one of them decides, none where only the terminal's answer can.
std::optional<bool> truecolor_without_asking();

// All of the above in order, asking the terminal only when in_fd and out_fd are terminals.
bool detect_truecolor(int in_fd, int out_fd);

// The same, asking through `ask` (which may put more questions into the same wait) in place of
// ask_terminal_truecolor.
using TruecolorQuestion = std::function<bool(int in_fd, int out_fd, std::chrono::milliseconds wait)>;
bool detect_truecolor(int in_fd, int out_fd, const TruecolorQuestion& ask);

}  // namespace hosts::terminal
