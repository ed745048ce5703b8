// The keyboard as the programs meet it: the input queue that DOS key reads take from (a character
// byte, or 0 and then the scan code of an extended key), and the controller's data port 0x60.
#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>

namespace machine {

class Keyboard {
 public:
  void push(std::uint8_t byte) { queue_.push_back(byte); }
  void push(std::initializer_list<std::uint8_t> bytes) { queue_.insert(queue_.end(), bytes); }
  bool has_byte() const { return !queue_.empty(); }
  std::uint8_t front() const { return queue_.front(); }
  std::uint8_t pop() {
    std::uint8_t b = queue_.front();
    queue_.pop_front();
    return b;
  }
  std::size_t queued() const { return queue_.size(); }
  void clear() { queue_.clear(); }

  // Ctrl-Break: the BIOS flags it and DOS acts on it at its next key call.
  void request_break() { break_pending_ = true; }
  bool break_pending() const { return break_pending_; }
  bool take_break() {
    bool was = break_pending_;
    break_pending_ = false;
    return was;
  }

  // Port 0x60: the last scan byte the keyboard sent.
  std::uint8_t data_port = 0;

 private:
  std::deque<std::uint8_t> queue_;
  bool break_pending_ = false;
};

}  // namespace machine
