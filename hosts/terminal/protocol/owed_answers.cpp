/*
 * Counts finished answers with a small state machine whose state outlives each call, so an answer
 * split between two reads is counted once, when its n or c arrives.
 */
#include "hosts/terminal/protocol/owed_answers.h"

namespace hosts::terminal {

int AnswerEnds::count(const char* bytes, std::size_t size) {
  int ends = 0;
  for (std::size_t i = 0; i < size; ++i) {
    const char c = bytes[i];
    if (c == '\x1b') {
      state_ = State::after_escape;
    } else if (state_ == State::after_escape) {
      state_ = c == '[' ? State::in_sequence : State::outside;
    } else if (state_ == State::in_sequence) {
      if (c == 'n' || c == 'c') ++ends;
      if ((c < '0' || c > '9') && c != ';' && c != '?') state_ = State::outside;
    }
  }
  return ends;
}

}  // namespace hosts::terminal
