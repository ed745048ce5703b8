// The answers a terminal owes, and how they end.
//
// The output pacer (output_pacer.h) asks a device status report after each part of a frame
// (ESC [ 5 n), which the terminal answers (ESC [ 0 n, "no malfunction") once it has read that
// far; the input decoder counts those answers. The start-up question (startup_question.h) ends
// with the device attributes, answered ESC [ ? digits ; ... c. Answers still on their way when
// the terminal is given back would reach the shell after the program, so the session reads them
// away first, counting their ends as they come.
#pragma once

#include <cstddef>
#include <string_view>

namespace hosts::terminal {

inline constexpr std::string_view status_request = "\x1b[5n";

// ESC [ params final is the answer to status_request.
constexpr bool is_status_report(std::string_view params, char final) { return final == 'n' && params == "0"; }

// Counts the ends of the answers owed (ESC [, digits, ';' and '?', then n or c) in the bytes the
// terminal sends, in whatever pieces they come. What else comes between them (other answers,
// typed keys) is passed over. No allocation and no library call: safe in a signal handler.
class AnswerEnds {
 public:
  // How many answers end in these bytes.
  int count(const char* bytes, std::size_t size);

 private:
  enum class State { outside, after_escape, in_sequence };
  State state_ = State::outside;
};

}  // namespace hosts::terminal
