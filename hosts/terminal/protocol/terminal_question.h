// Questions to the terminal before the session takes it over (the start-up question: colours,
// pictures, cell size, device attributes), and all that it answered in time.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace hosts::terminal {

// Writes `questions` to out_fd and reads in_fd (both terminals, input without echo or line
// editing meanwhile) until `answered` holds for all that came, or `wait` is over; all that came.
// The terminal's modes are as before afterwards, on every way out: SIGINT, SIGTERM, SIGQUIT,
// SIGHUP and SIGTSTP (sent, or a Ctrl-C on the line) wait until the modes are back, then take
// their course. Nothing when the modes could not be changed or the questions not written. What
// comes too late is dropped by the key decoder as unknown sequences.
std::string ask_terminal(int in_fd, int out_fd, std::string_view questions, std::chrono::milliseconds wait,
                         const std::function<bool(std::string_view reply)>& answered);

}  // namespace hosts::terminal
