// Frames on their way to the terminal, never more than about one queued toward it.
//
// Bytes a terminal has not read yet wait in the kernel's buffers (a pty holds some 20 KB, an SSH
// connection far more), and a write takes them long before the terminal draws them. So the pacer
// asks the terminal itself: after each part of a frame it sends a device status report request
// (status_request, owed_answers.h), which the terminal answers once it has read that far. A part
// is written only while what is still unanswered stays within a window of about a quarter second
// of the link's measured rate (at least window_floor_bytes), and the next frame only once the
// whole previous one is answered. On a slow link at most about a window is in flight when the
// program ends; on a fast one the window grows and the answers cost no time.
//
// Each part goes as synchronized output of its own (CSI ? 2026 h ... l), its status request after
// the bracket: a terminal holds back what comes inside one, answers included, until it ends.
// The opening is followed by one NUL, the fill character terminals ignore. A terminal reads a
// held part in whatever pieces the link gives, and kitty (0.26) mangles the first sequence it
// holds when a read ends inside it (an image chunk there fails as "Unrecognized APC code: 0x9f",
// the chunks after it join the wrong image, and a band of the picture stays blank, the next
// stale; a cursor move turns into visible text). A single byte first is one no read can cut.
//
// A terminal that has not answered the start-up question gets no requests: its frames go as fast
// as the writes' own back-pressure lets them; once it answers (start_asking), whenever that is,
// they are paced. One that answers that question but not the status requests (none within
// first_answer_timeout_us of the first) is given up on soon, so that the screen is not held
// for long; one that answered them and then stops (none for answer_timeout_us), later. Either
// way an answer that still comes, however late, shows the terminal answers: pacing again.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/terminal/protocol/owed_answers.h"

namespace hosts::terminal {

inline constexpr std::string_view part_begin{"\x1b[?2026h\0", 9};  // the opening, then the fill byte
inline constexpr std::string_view part_end = "\x1b[?2026l";

class OutputPacer {
 public:
  static constexpr std::size_t window_floor_bytes = 1024;
  static constexpr std::size_t window_ceiling_bytes = 1 << 20;
  static constexpr std::size_t part_bytes = 512;  // parts are at least this, unless the frame ends
  static constexpr std::uint64_t window_time_us = 250000;
  static constexpr std::uint64_t answer_timeout_us = 5000000;
  static constexpr std::uint64_t first_answer_timeout_us = 1000000;

  explicit OutputPacer(bool answered) : answered_(answered) {}

  // The terminal answers (its answer to the start-up question came): status requests from the
  // next part on.
  void start_asking() { answered_ = true; }

  // A new frame's pieces (each whole in itself: output may pause between any two), with no
  // synchronized-output brackets of their own. Only when idle().
  void start(std::vector<std::string> pieces);
  // The next part to write at host time now_us, when one may go now; the caller writes it whole
  // (it may wait in the caller's buffer for the terminal to take it).
  std::optional<std::string> next(std::uint64_t now_us);
  // `count` answers came at now_us.
  void answered(int count, std::uint64_t now_us);
  // Gives up on answers that are overdue at now_us.
  void expire(std::uint64_t now_us);
  // When expire may act; none while no answer is awaited.
  std::optional<std::uint64_t> deadline() const;

  // No piece waits and no answer is awaited: the next frame may start.
  bool idle() const { return pieces_.empty() && in_flight_.empty(); }
  bool asks() const { return answered_; }
  // Requests sent and not answered yet, those of a dropped frame too (their answers still come).
  int unanswered() const { return unanswered_; }
  std::size_t window() const { return window_; }
  std::size_t bytes_in_flight() const { return in_flight_bytes_; }

  // Forgets the frame in progress (the terminal is given back, or to be drawn again whole).
  void drop();

 private:
  struct Part {
    std::size_t bytes;
    std::uint64_t sent_us;
  };

  bool answered_;
  bool heard_ = false;  // a status request has been answered
  int unanswered_ = 0;
  std::deque<std::string> pieces_;
  std::deque<Part> in_flight_;
  std::size_t in_flight_bytes_ = 0;
  std::size_t window_ = window_floor_bytes;
  std::uint64_t last_answer_us_ = 0;
};

// Cuts a frame of escape sequences and text into pieces of about `bytes`, only before an ESC that
// begins a sequence outside any string sequence (DCS, APC, OSC), so each piece is whole.
std::vector<std::string> split_frame(std::string_view frame, std::size_t bytes);

}  // namespace hosts::terminal
