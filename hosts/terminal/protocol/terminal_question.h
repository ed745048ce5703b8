// The start-up question asked and waited for, as --probe asks it (probe_terminal,
// startup_question.h). The host itself never waits: it reads the answers with the keys.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace hosts::terminal {

// Writes `questions` (which end in DA1, the device attributes every terminal answers) to out_fd
// and reads in_fd (both terminals, input without echo or line editing meanwhile) until the
// answer to DA1 has come, or `wait` is over; all that came. The terminal's modes are as before
// afterwards, on every way out: SIGINT, SIGTERM, SIGQUIT, SIGHUP and SIGTSTP (sent, or a Ctrl-C
// on the line) wait until the modes are back, then take their course. Nothing when the modes
// could not be changed or the questions not written.
std::string ask_terminal(int in_fd, int out_fd, std::string_view questions, std::chrono::milliseconds wait);

}  // namespace hosts::terminal
